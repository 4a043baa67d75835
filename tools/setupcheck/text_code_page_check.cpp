/*
 * Sorts each manifest text that has a byte above 127 into one of three outcomes: UTF-8 read in
 * another code page, bytes the code page cannot convert, or text that reads right here. The first
 * two are reported at once by check(). The third is only counted, with its first case kept, so
 * finish() has to run after the last check() to turn the count into a single warning.
 */
#include "text_code_page_check.h"

#include "code_page_text.h"
#include "display_text.h"
#include "finding_ids.h"
#include "windows_names.h"

namespace setupcheck {

void TextCodePageCheck::check(std::size_t line, const std::string& what, const std::string& text) {
    const std::size_t at = firstNonAsciiByte(text);
    if (at == std::string::npos) return;
    const std::string codePage = std::to_string(manifestCodePage());
    // This test comes before the conversion because UTF-8 bytes often convert without error in an
    // ANSI code page too: C3 A9, one accented letter in UTF-8, reads as two characters in 1252.
    // Under a UTF-8 manifest code page it is skipped, and such text goes straight to the
    // conversion.
    if (!manifestCodePageIsUtf8() && isUtf8WithNonAscii(text)) {
        findings_.add({line, Severity::Warning, ids::kUtf8Text,
                       what + " " + quotedUtf8(text) + " is UTF-8 text: Windows reads Setup.ini in its ANSI code page (" +
                           codePage + " here) and sees " + quoted(text) + "; save Setup.ini in code page " + codePage +
                           ", e.g. iconv -f UTF-8 -t CP" + codePage +
                           " Setup.ini > Setup.ini.ansi (or check it with --code-page 65001 for machines set to UTF-8)",
                       {}, at + 1});
        return;
    }
    if (!codePageToUtf8(text)) {
        findings_.add({line, Severity::Warning, ids::kNotInCodePage,
                       what + " " + quoted(text) + " holds the byte " + printable(text.substr(at, 1), 1, false) +
                           " (column " + std::to_string(at + 1) + "), which is no character of code page " + codePage +
                           ": Windows shows a stand-in for it, and a file name holding it is not found",
                       {}, at + 1});
        return;
    }
    // Only the first text supplies the line, column and wording for finish(); later ones just
    // raise the count. The column is the zero-based byte offset plus one.
    if (lines_++ == 0) {
        firstLine_ = line;
        column_ = at + 1;
        firstText_ = what + " " + quoted(text);
    }
}

void TextCodePageCheck::finish() {
    if (lines_ == 0) return;
    const std::string codePage = std::to_string(manifestCodePage());
    const std::string others = manifestCodePageIsUtf8() ? "1252 or 932" : "65001 (UTF-8)";
    // The first text is already named, so it is left out of the count: three in total give "(and 2
    // more lines with such text)".
    const std::string more = lines_ == 1 ? std::string()
                                         : " (and " + std::to_string(lines_ - 1) +
                                               (lines_ == 2 ? " more line" : " more lines") + " with such text)";
    findings_.add({firstLine_, Severity::Warning, ids::kNonAscii,
                   firstText_ + more + " reads right only on a machine whose ANSI code page is " + codePage +
                       ": on one set to another, such as " + others +
                       ", Setup.exe shows other characters and looks for other file names",
                   {}, column_});
}

}  // namespace setupcheck
