// Loads the settings from arbitrary manifest bytes on the in-memory platform,
// then walks the file list, and checks both against the plain references: each
// field is its line as read, the install folder, the count and the main
// program pass as the references say or the load stops at the first refused
// one with its message, and the list runs to the first blank line. The first byte chooses the current directory and whether the package
// folder named on line 2 exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "manifest_layout.h"
#include "recording_view.h"
#include "reference_rules.h"
#include "setup_error.h"
#include "setup_settings.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::string withTrailingBackslash(const std::string& dir) {
    return !dir.empty() && dir.back() == '\\' ? dir : dir + "\\";
}

// A refused line as its message shows it: at most 260 characters, then "...".
std::string shortened(const std::string& line) { return line.size() <= 260 ? line : line.substr(0, 260) + "..."; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool fromDriveRoot = data[0] & 1;
    const bool packageFolder = data[0] & 2;
    const std::string manifest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> lines = reference::lines(manifest);
    const std::string title = reference::line(lines, 1), name = reference::line(lines, 2),
                      installDir = reference::line(lines, 3), count = reference::line(lines, 4),
                      mainExe = reference::line(lines, 5);

    setup::FakePlatform platform;
    const std::string currentDir = fromDriveRoot ? "C:\\" : "C:\\Setup";
    platform.setCurrentDirectoryForTest(currentDir);
    platform.addFile(withTrailingBackslash(currentDir) + "Setup.ini", manifest);
    const std::string namedSource = withTrailingBackslash(currentDir) + name + "\\";
    // The package folder, when line 2 is one plain folder name that is not
    // already a file's (it may name the manifest): a name with a path in it
    // could run through a file, which no disk allows.
    if (packageFolder && !reference::blank(name) && name.find_first_of("\\/") == std::string::npos &&
        !platform.hasFile(namedSource))
        platform.addFolder(namedSource);

    setup::RecordingView view;
    setup::SetupSettings settings;
    // Loading stops at the first line it refuses: 3, then 4, then 5.
    // The folder must close with its separator: names are appended to it as written.
    const bool closed = !installDir.empty() && (installDir.back() == '\\' || installDir.back() == '/');
    const bool folderValid = reference::installFolder(installDir) && closed &&
                             !reference::fakeSystemFolder(installDir) && !reference::onShare(installDir);
    const std::optional<std::int32_t> fileCount = reference::integer(count);
    const bool mainValid = reference::blank(mainExe) || reference::entry(mainExe);
    try {
        setup::loadSettings(settings, view, platform);
        check(folderValid && fileCount.has_value() && mainValid);
        check(settings.loaded);
        check(settings.FileCount == *fileCount);
        // Blank after trimming is no main program.
        check(settings.MainExe == (reference::blank(mainExe) ? std::string() : mainExe));
        check(view.banner == title);
        const bool named = reference::plainName(name) && platform.folderExists(namedSource);
        check(settings.SourceDir == (named ? namedSource : withTrailingBackslash(currentDir)));
    } catch (const setup::SetupError& error) {
        std::string message;
        if (!folderValid) {
            message = "'" + shortened(installDir) + "' is not a valid install folder";
        } else if (!fileCount) {
            message = "'" + shortened(count) + "' is not a valid integer value";
        } else {
            check(!mainValid);
            message = "'" + shortened(mainExe) + "' is not a valid program file name";
        }
        check(std::string(error.what()) == message.c_str());
        check(!settings.loaded);
        check(settings.MainExe.empty());
        check(view.banner == "Setup");  // the design-time caption stays
    }
    check(settings.TitleText == title);
    check(settings.ProgramName == name);
    // A refused install folder is neither kept nor shown.
    check(settings.InstallDir == (folderValid ? installDir : std::string()));
    check(view.path == (folderValid ? installDir : std::string()));

    // The list starts at line 5 and ends before the first blank line.
    setup::FileListReader files(platform, withTrailingBackslash(currentDir) + "Setup.ini");
    for (std::size_t number = 5;; ++number) {
        const std::string expected = reference::line(lines, number);
        const std::optional<std::string> entry = files.next();
        if (reference::blank(expected)) {
            check(!entry.has_value());
            break;
        }
        check(entry == expected);
    }
    check(!files.next().has_value());
    return 0;
}
