/*
 * Checks the header lines of Setup.ini one by one and reports what Setup.exe would do with each.
 * Errors stand for a refusal or a failed load, warnings for an install that goes on differently or
 * may fail on some machines. The decisions come largely from the engine's own functions in the
 * setup namespace, and its messages are quoted from the error objects it would throw. The helpers
 * at the top judge an install folder by its parts alone, without looking at the disk. Findings
 * collect in findings_, while text_ checks the characters of a line.
 */
#include "header_check.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "code_page_text.h"
#include "display_text.h"
#include "finding_ids.h"
#include "folder_ownership.h"
#include "entry_rules.h"
#include "finding_texts.h"
#include "manifest_layout.h"
#include "path_rules.h"
#include "settings_check.h"
#include "setup_error.h"
#include "setup_settings.h"
#include "text_rules.h"
#include "windows_names.h"

namespace setupcheck {

namespace {

std::string installDirProblem(const std::string& dir) {
    return installFolderProblemText(setup::installFolderProblem(dir), dir);
}

// The standard system folder the install folder is, by its usual name
// ("Windows", "Program Files", "Users" ... below a drive, or any folder
// inside "Windows"), or "". Installing there mixes the application's files
// with the system's, and uninstall removes them again.
std::string systemFolderNamed(const std::vector<std::string_view>& parts) {
    static const char* const kSystemFolders[] = {
        "Windows", "Program Files",          "Program Files (x86)",      "ProgramData",
        "Users",   "Documents and Settings", "System Volume Information"};
    // Only a path that starts with a drive such as "C:" and has a part after it can match.
    if (parts.size() < 2 || parts[0].size() != 2 || parts[0][1] != ':') return {};
    // A trailing backslash leaves an empty last part, so "C:\Users" and "C:\Users\" both end at
    // the system folder.
    const bool endsThere = parts.size() == 2 || (parts.size() == 3 && parts[2].empty());
    for (const char* folder : kSystemFolders) {
        if (!setup::samePathIgnoringCase(parts[1], folder)) continue;
        // "C:\Users\App" passes because it goes on below the folder, but "C:\Windows\App" is still
        // caught. The name is returned as the manifest spells it.
        if (endsThere || setup::samePathIgnoringCase(folder, "Windows")) return std::string(parts[1]);
    }
    return {};
}

// The first folder whose name has the short (8.3) form Windows makes for long
// names ("PROGRA~1", "Progra~1.old"), or "". Which folder such a name means
// depends on the machine.
std::string shortNamedFolder(const std::vector<std::string_view>& parts) {
    for (const std::string_view part : parts) {
        const std::size_t tilde = part.find('~');
        // The tilde needs at least one character before it, and one too far along cannot belong to
        // a short name.
        if (tilde == std::string_view::npos || tilde == 0 || tilde > 7) continue;
        const std::string_view rest = part.substr(tilde + 1);
        // The digits run to the first dot or, without one, to the end. In "PROGRA~1.OLD" the tilde
        // is at 6, the rest is "1.OLD" and one digit counts; "my~app" fails because "app" is no
        // number.
        const std::size_t digits = std::min(rest.find('.'), rest.size());
        if (digits == 0 || rest.substr(0, digits).find_first_not_of("0123456789") != std::string_view::npos) continue;
        return std::string(part);
    }
    return {};
}

// "X:\ProgramData\" with a folder below it: every user may make folders in
// ProgramData, and Setup.exe refuses a level that other accounts can change.
// The ProgramData part as written, or "".
std::string usersMayAddLevel(const std::string& dir, const std::vector<std::string_view>& parts) {
    if (parts.size() < 3 || parts[0].size() != 2 || parts[0][1] != ':' || parts[2].empty()) return {};
    if (!setup::samePathIgnoringCase(parts[1], "ProgramData")) return {};
    // The length is that of the drive, one separator and the folder name: 2 + 1 + 11 = 14
    // characters for "C:\ProgramData".
    return dir.substr(0, parts[0].size() + 1 + parts[1].size());
}

// "X:\Program Files\NAME..." or "X:\Program Files (x86)\NAME...": the
// folders only administrators may change.
bool inProgramFiles(const std::vector<std::string_view>& parts) {
    // Something must follow the Program Files folder: the folder itself, with or without a
    // trailing backslash, does not count as lying inside.
    if (parts.size() < 3 || parts[0].size() != 2 || parts[0][1] != ':' || parts[2].empty()) return false;
    return setup::samePathIgnoringCase(parts[1], "Program Files") ||
           setup::samePathIgnoringCase(parts[1], "Program Files (x86)");
}

}  // namespace

void HeaderCheck::checkTitle(const std::string& title) {
    const std::string utf8Mark = "\xEF\xBB\xBF";
    std::string text = title;
    if (title.rfind(utf8Mark, 0) == 0) {
        findings_.warning(1, ids::kUtf8ByteOrderMark,
                          "Setup.ini starts with a UTF-8 byte-order mark: Setup.exe shows those bytes as part of "
                          "TitleText; save it as ANSI");
        // The later checks see the title without the mark, so a title of nothing but the mark is
        // reported as blank too.
        text = title.substr(utf8Mark.size());
    }
    if (setup::isBlank(text)) findings_.warning(1, ids::kTitleBlank, "TitleText is blank: the window's banner will be empty");
    text_.check(1, "TitleText", text);
}

void HeaderCheck::checkProgramName(const std::string& name) {
    // Setup.exe takes only a name Windows keeps as written for its shortcuts
    // and its source sub-folder; with any other it goes on without them.
    if (!setup::isPlainName(name)) {
        // This nameProblem gives words, unlike setup::nameProblem, which gives a kind. It may find
        // nothing wrong with a name that isPlainName refused, hence the general reason as a
        // fallback.
        const std::optional<std::string> problem = nameProblem(name);
        const std::string why = problem ? "it " + *problem : std::string("it is not one plain name");
        findings_.warning(2, ids::kProgramNameRefused,
                          "ProgramName " + quoted(name) + " is not a name Windows keeps as written (" + why +
                              "): Setup.exe installs without any shortcut (no Uninstall shortcut either) and copies "
                              "the files from beside Setup.exe, not from a sub-folder of that name");
    }
    text_.check(2, "ProgramName", name);
}

// Blank, refused and share folders end the check at once, as the later steps assume a usable local
// path. From the backslash test on, findings add up, so one line can earn several. The main
// program is needed only for the example in the backslash message.
void HeaderCheck::checkInstallDir(const std::string& dir, const std::string& mainExe) {
    // The error object is made only for its message and never thrown, so the report shows the same
    // words as Setup.exe.
    const std::string refusal = "Setup.exe stops loading with \"" +
                                printable(setup::invalidInstallFolderError(dir).what(), 300) +
                                "\" and installs nothing";
    if (setup::isBlank(dir)) {
        findings_.error(3, ids::kInstallDirBlank, "InstallDir is blank: " + refusal);
        return;
    }
    // This test must come before the text is built, because the text for a folder without a
    // problem would be wrong.
    if (setup::installFolderProblem(dir) != setup::PathProblem::None) {
        findings_.error(3, ids::kInstallDirRefused, "InstallDir " + quoted(dir) + " " + installDirProblem(dir) + ": " + refusal);
        return;
    }
    if (setup::isBelowShareRoot(dir)) {
        findings_.error(3, ids::kInstallDirOnShare,
                        "InstallDir " + quoted(dir) +
                            " lies on another machine (a share): the files would come from and go to a server the "
                            "package chose, with the administrator's credentials; " + refusal);
        return;
    }
    if (!setup::endsWithSeparator(dir)) {
        // With "C:\Apps\Tool" and the main program "Run.exe" the message shows
        // "C:\Apps\ToolRun.exe", the path that plain joining would give.
        std::string glued = quoted(dir + setup::kSetupProgramName);
        if (!mainExe.empty() && !setup::isBlank(mainExe)) glued = quoted(dir + mainExe) + " and " + glued;
        findings_.error(3, ids::kInstallDirNoBackslash, "InstallDir " + quoted(dir) +
                               " does not end in '\\': names are appended to it as they are, so " + glued +
                               " would be written beside it; " + refusal);
    }
    const std::vector<std::string_view> parts = setup::pathComponents(dir);
    for (std::size_t index = 0; index < parts.size(); ++index) {
        // The drive ("C:") is no folder name.
        const std::string part(parts[index]);
        // Empty parts come from a trailing or doubled separator. A drive is let through only as
        // the first part; anywhere else its colon is judged like the rest of a name.
        if (part.empty() || (index == 0 && part.size() == 2 && part[1] == ':')) continue;
        // A trailing dot or space Windows drops: Setup.exe installs into the
        // folder without it. Any other fault makes the folder impossible.
        if (setup::nameProblem(part) == setup::PathProblem::TrailingDotOrSpace) {
            // This kind has to be sorted out before the general test below, which would report it
            // as an error. The dereference relies on nameProblem giving words for each such name.
            findings_.warning(3, ids::kInstallDirFolderName,
                              "InstallDir " + quoted(dir) + " holds the folder name " + quoted(part) + ", which " +
                                  *nameProblem(part) + ": Setup.exe installs into " +
                                  quoted(setup::withoutTrailingDotsAndSpaces(dir)) + "; write it so");
            break;
        }
        if (const std::optional<std::string> problem = nameProblem(part)) {
            findings_.error(3, ids::kInstallDirFolderName, "InstallDir " + quoted(dir) + " holds a folder name Windows refuses: " + quoted(part) +
                                   " " + *problem);
            // One bad folder name is enough: the loop stops at the first, whether it was a warning
            // or an error.
            break;
        }
    }
    if (dir.find('/') != std::string::npos)
        findings_.warning(3, ids::kInstallDirSlash, "InstallDir " + quoted(dir) + " uses '/': write Windows paths with '\\'");
    // At most one finding comes from this chain, and the order decides which. "C:\ProgramData\" is
    // a system folder, while "C:\ProgramData\App\" reaches the second test. "C:\PROGRA~1\App\" is
    // reported for its short name before the last test can call it outside Program Files.
    if (const std::string folder = systemFolderNamed(parts); !folder.empty())
        findings_.error(3, ids::kSystemFolder,
                        "InstallDir " + quoted(dir) + " names the system folder " + quoted(folder) +
                            " by its usual name: Setup.exe refuses the machine's own system folders at load with \"" +
                            printable(setup::invalidInstallFolderError(dir).what(), 300) + "\" and installs nothing");
    else if (const std::string level = usersMayAddLevel(dir, parts); !level.empty())
        findings_.error(3, ids::kInstallDirUsersMayAdd,
                        "InstallDir " + quoted(dir) + " lies in " + quoted(level) +
                            ", where every user may make folders: Setup.exe refuses such a level at Start with \"" +
                            printable(setup::folderLevelMessage(level, setup::kOthersCanChangeReason, "installed"), 300) +
                            "\" and installs nothing");
    else if (const std::string shortName = shortNamedFolder(parts); !shortName.empty())
        findings_.warning(3, ids::kInstallDirShortName,
                          "InstallDir " + quoted(dir) + " names the folder " + quoted(shortName) +
                              " by a short (8.3) name: which folder that is depends on the machine, and Setup.exe "
                              "installs into whichever it is; write its long name");
    else if (!inProgramFiles(parts))
        findings_.warning(3, ids::kOutsideProgramFiles, "InstallDir " + quoted(dir) +
                                 " lies outside a \"Program Files\" folder: any user may make folders there "
                                 "before the install, and Setup.exe refuses one that another user can change");
    text_.check(3, "InstallDir", dir);
}

// The empty result means that the text is no integer, so a caller can tell it from a real count of
// 0. The engine's own parser decides, and only its SetupError is caught; other exceptions pass
// through.
std::optional<std::int32_t> HeaderCheck::checkFileCount(const std::string& text) {
    try {
        return setup::textToInteger(text);
    } catch (const setup::SetupError& e) {
        findings_.error(4, ids::kFileCountNotInteger, "FileCount is not an integer: Setup.exe stops loading the manifest and shows \"" +
                               printable(e.what()) + "\", then installs nothing");
        return std::nullopt;
    }
}

// True means that the entry was refused and reported here. A blank main program gives false
// without a finding, so false alone does not mean that there is a program to start.
bool HeaderCheck::checkMainExe(const std::string& mainExe) {
    if (setup::isBlank(mainExe) || setup::isAcceptedEntry(mainExe)) return false;
    findings_.error(5, ids::kMainExeRefused, "MainExe " + quoted(mainExe) + " " + entryProblemText(setup::entryProblem(mainExe)) +
                           ": Setup.exe stops loading with \"" +
                           printable(setup::invalidProgramFileError(mainExe).what(), 300) + "\" and installs nothing");
    return true;
}

// Takes the number of lines that are there, which must be below five, and makes a single finding
// at the first missing line, even when several are missing.
void HeaderCheck::reportShortManifest(std::size_t present) {
    const std::size_t missing = present + 1;
    const std::string have =
        present == 0 ? "Setup.ini is empty"
                     : "Setup.ini has only " + std::to_string(present) + (present == 1 ? " line" : " lines");
    std::string effect;
    if (missing <= static_cast<std::size_t>(setup::ManifestLine::FileCount)) {
        effect = "Setup.exe reads the missing lines as empty and stops at line 4 with \"" +
                 std::string(setup::invalidIntegerError("").what()) + "\"";
    } else {
        effect = "there is no main program to start, and the file list is empty";
    }
    findings_.error(missing, ids::kShortManifest, have + ", so line " + std::to_string(missing) + " (" + setup::manifestLineName(static_cast<setup::ManifestLine>(missing)) +
                                 ") is missing: " + effect);
}

}  // namespace setupcheck
