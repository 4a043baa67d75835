/*
 * Holds one table that pairs each finding id with a sentence on its meaning, and derives the plain
 * list of ids from it. Because the second function walks the table of the first, the two cannot
 * disagree and share one order. The table is built on the first call and lives until the program
 * ends, so callers may keep references and views into it.
 */
#include "finding_ids.h"

namespace setupcheck::ids {

// Returns a reference to one shared table, not a copy. The compiler does not compare the rows with
// the constants in the header: a new constant without a row here still compiles, but is absent
// from both functions' results. A constant listed twice would likewise appear twice in both, since
// nothing here removes repeats.
const std::vector<Rule>& allRules() {
    // Being local and static, the table is filled once, when control first gets here, and the
    // language makes that safe even if two threads arrive together. Each row is the id first and
    // the sentence second. Both are plain C strings, so a swapped pair would compile and give a
    // rule whose id is a sentence.
    static const std::vector<Rule> rules = {
        {kNoManifest, "There is no Setup.ini in the package folder: Setup.exe installs nothing."},
        {kManifestNotAFile, "Setup.ini is not a file: Setup.exe installs nothing."},
        {kManifestNameCase, "Several files are named Setup.ini apart from case; a Windows folder holds only one."},
        {kManifestUnreadable, "Setup.ini cannot be read."},
        {kLineUnreadable, "A line of Setup.ini cannot be read; Setup.exe stops there too."},
        {kLineTooLong, "A line is longer than any Windows path: Setup.exe cannot use it."},
        {kUtf16Text, "Setup.ini is UTF-16 text; Setup.exe reads 8-bit ANSI text only."},
        {kUtf8ByteOrderMark, "Setup.ini starts with a UTF-8 byte-order mark, which Setup.exe shows as part of the title."},
        {kUtf8Text, "Text is UTF-8 while Setup.ini is read in another ANSI code page: Windows shows other characters."},
        {kCarriageReturnLineEnds, "Setup.ini ends its lines with CR alone: Setup.exe reads it as one line."},
        {kShortManifest, "Setup.ini has fewer than five lines."},
        {kNotInCodePage, "A byte is no character of the ANSI code page Setup.ini is read in."},
        {kNonAscii, "Text outside ASCII reads right only in the ANSI code page it was checked in."},
        {kTitleBlank, "TitleText is blank: the banner is empty."},
        {kProgramNameRefused, "ProgramName is no name Windows keeps as written: no shortcuts, and the files come from beside Setup.exe."},
        {kInstallDirBlank, "InstallDir is blank: Setup.exe refuses it at load."},
        {kInstallDirRefused, "InstallDir breaks the install-folder rule: Setup.exe refuses it at load."},
        {kInstallDirNoBackslash, "InstallDir does not end in a backslash: Setup.exe refuses it at load."},
        {kInstallDirFolderName, "InstallDir holds a folder name Windows refuses."},
        {kInstallDirSlash, "InstallDir uses '/' where Windows paths use '\\'."},
        {kSystemFolder, "InstallDir is a system folder: Setup.exe refuses it at load."},
        {kInstallDirOnShare, "InstallDir lies on a share: Setup.exe refuses it at load."},
        {kOutsideProgramFiles, "InstallDir lies outside Program Files: Setup.exe refuses a level other users can change."},
        {kInstallDirShortName, "InstallDir names a folder by a short (8.3) name, which means another folder on another machine."},
        {kInstallDirUsersMayAdd, "InstallDir lies in a folder where every user may make folders: Setup.exe refuses it at Start."},
        {kFileCountNotInteger, "FileCount is not an integer: Setup.exe refuses it at load."},
        {kProgressBar, "FileCount does not match the file list: the progress bar misleads."},
        {kMainExeRefused, "MainExe breaks the entry rule: Setup.exe refuses it at load."},
        {kMainExeBlank, "MainExe is blank: no main program, and the file list is empty."},
        {kLongList, "More than 100 entries: the progress bar stays empty until the end."},
        {kVeryLongList, "A file list so long that repeats are looked for among its first entries only."},
        {kIgnoredLines, "Lines after the blank line that ends the file list are never installed."},
        {kEntryRefused, "An entry Setup.exe refuses to copy or delete."},
        {kEntryInSubFolder, "An entry in a sub-folder, which Setup.exe does not create."},
        {kEntryEmptyPart, "An entry with an empty part (a trailing or doubled backslash)."},
        {kEntryName, "An entry whose name Windows refuses."},
        {kEntryResolvedName, "An entry that Windows resolves to another name (a trailing dot or space, a '.\\' part)."},
        {kEntrySetupOwnName, "An entry with the setup's own name, which Setup.exe never copies."},
        {kEntryPathTooLong, "InstallDir and the entry make a path too long for Setup.exe."},
        {kSourcePathLong, "The entry's source path is too long for Setup.exe when the package is unpacked in a usual place."},
        {kSourceMissing, "The source file of an entry is missing."},
        {kSourceIsFolder, "The source of an entry is a folder."},
        {kSourceNotRegular, "The source of an entry is not a regular file."},
        {kSourceNameCase, "Several source files match an entry apart from case."},
        {kEntryRepeated, "An entry repeats an earlier one."},
        {kSealMismatch, "The seal in Setup.ini no longer matches the list or the files: Setup.exe refuses the package at Start."},
        {kSealChangedFile, "A file's SHA-256 differs from its seal: Setup.exe installs nothing from it on."},
        {kManifestUnsigned, "Setup.exe is signed and Setup.ini is not: Setup.exe refuses it at load."},
        {kManifestOtherSigner, "Setup.ini's signature is not by Setup.exe's signer: Setup.exe refuses it at load."},
        {kProgramNameCase, "Setup.exe beside the manifest is named in another case."},
        {kProgramNotAFile, "Setup.exe beside the manifest is not a file."},
        {kProgramUnreadable, "Setup.exe beside the manifest cannot be read."},
        {kProgramNotWindows, "Setup.exe beside the manifest is not a Windows program."},
        {kProgramNot32Bit, "Setup.exe beside the manifest is not the 32-bit program."},
        {kProgramNoRunFromSwap, "Setup.exe beside the manifest may fail when run from a network or removable drive."},
        {kProgramUnsigned, "Setup.exe beside the manifest is not signed."},
        {kProgramBadSignature, "Setup.exe beside the manifest has a signature that does not verify."},
    };
    // The vector is const and is never changed after it is filled, so references to its rows stay
    // valid from one call to the next.
    return rules;
}

// Builds a new vector on each call, so a caller that needs the ids repeatedly does better to keep
// the result. The order is that of the table, not alphabetical: a binary search would need a sort
// first.
std::vector<std::string_view> allFindingIds() {
    std::vector<std::string_view> ids;
    // Each view points at the characters of a string literal and copies nothing. Literals last as
    // long as the program, so the views stay good after the returned vector is gone.
    for (const Rule& rule : allRules()) ids.push_back(rule.id);
    return ids;
}

}  // namespace setupcheck::ids
