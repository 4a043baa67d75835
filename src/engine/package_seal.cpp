/*
 * Finds the sealed section of a manifest and turns its lines into records of hash, size and name.
 * The constructor does the searching, so sealed() can be asked at once and next() starts at the
 * first line below the heading. A malformed line comes back as a record with wellFormed false,
 * which keeps it apart from the end of the section.
 */
#include "package_seal.h"

#include <charconv>
#include <utility>

#include "manifest_layout.h"
#include "text_rules.h"

namespace setup {

const char* const kSealHeading = "[Files]";

namespace {

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

SealedFile parseSealLine(const std::string& line) {
    SealedFile file;
    file.name = line;
    // The shortest line is 68 characters: 64 of hash, a space, one digit, a space and one
    // character of name.
    if (line.size() < kSha256HexLength + 4 || line[kSha256HexLength] != ' ') return file;
    for (std::size_t i = 0; i < kSha256HexLength; ++i)
        if (!isHexDigit(line[i])) return file;
    const std::size_t sizeStart = kSha256HexLength + 1;
    const std::size_t sizeEnd = line.find(' ', sizeStart);
    // Refuses a size without its closing space, an empty size (two spaces in a row) and an empty
    // name.
    if (sizeEnd == std::string::npos || sizeEnd == sizeStart || sizeEnd + 1 == line.size()) return file;
    std::uint64_t size = 0;
    const char* first = line.data() + sizeStart;
    const char* last = line.data() + sizeEnd;
    // Digits only: from_chars takes no sign or space, and stops at an overflow.
    const std::from_chars_result parsed = std::from_chars(first, last, size);
    // The whole field must be used up: "12x" parses as 12 but stops before last.
    if (parsed.ec != std::errc() || parsed.ptr != last) return file;
    file.sha256.reserve(kSha256HexLength);
    for (std::size_t i = 0; i < kSha256HexLength; ++i) file.sha256 += asciiLower(line[i]);
    file.size = size;
    // From "<hash> 12 Read me.txt" the name is "Read me.txt", as the search stopped at the first
    // space after the size.
    file.name = line.substr(sizeEnd + 1);
    file.wellFormed = true;
    return file;
}

// Writes its arguments unchecked; the hash keeps the case it is given.
std::string sealLine(const std::string& sha256, std::uint64_t size, const std::string& name) {
    return sha256 + " " + std::to_string(size) + " " + name;
}

SealReader::SealReader(TextFileReader& textFiles, const std::string& manifestPath)
    : SealReader(textFiles.openTextFile(manifestPath)) {}

SealReader::SealReader(std::unique_ptr<LineSplitter> lines) : lines_(std::move(lines)) { findSection(); }

void SealReader::findSection() {
    ManifestHeaderReader(*lines_).skipTo(ManifestLine::MainExe);
    // The list, to its first blank line; a list that runs to the end of the
    // file leaves no room for the section.
    while (!lines_->atEnd())
        if (isBlank(lines_->nextLine())) break;
    while (!lines_->atEnd()) {
        // The heading must be the whole line exactly, with no trimming and no other case.
        if (lines_->nextLine() == kSealHeading) {
            sealed_ = true;
            return;
        }
    }
    close();
}

std::optional<SealedFile> SealReader::next() {
    // A blank line closes the reader, so text below the section is never taken for a sealed line.
    if (!lines_ || lines_->atEnd()) return std::nullopt;
    const std::string line = lines_->nextLine();
    if (isBlank(line)) {
        close();
        return std::nullopt;
    }
    return parseSealLine(line);
}

}  // namespace setup
