// At load: the system's own folders are refused as the install folder in any
// spelling Windows takes for them, and line 2 names the source folder only when
// it is a plain name.
#include <gtest/gtest.h>

#include "fake_platform.h"
#include "recording_view.h"
#include "settings_check.h"
#include "setup_error.h"
#include "path_rules.h"
#include "setup_settings.h"

namespace setup {
namespace {

struct FolderCase {
    const char* installDir;
    bool refused;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.installDir; }

class SystemFolderAtLoad : public ::testing::TestWithParam<FolderCase> {
protected:
    SystemFolderAtLoad() {
        platform.setCurrentDirectoryForTest("C:\\Setup");
        for (const char* folder : {"C:\\Windows\\System32", "C:\\Program Files", "C:\\Users\\Ann"})
            platform.addFolder(folder);
        platform.addShortName("C:\\PROGRA~1", "C:\\Program Files");
        platform.addShortName("C:\\WINDOW~1", "C:\\Windows");
    }

    FakePlatform platform;
    RecordingView view;
    SetupSettings settings;
};

TEST_P(SystemFolderAtLoad, IsRefusedWithTheInstallFolderMessage) {
    const FolderCase& c = GetParam();
    platform.addFile("C:\\Setup\\Setup.ini", std::string("T\r\nDemo\r\n") + c.installDir + "\r\n1\r\ncmd.exe\r\n");
    std::string error;
    try {
        loadSettings(settings, view, platform);
    } catch (const SetupError& e) {
        error = e.what();
    }
    if (c.refused) {
        EXPECT_EQ(error, std::string("'") + c.installDir + "' is not a valid install folder");
        EXPECT_FALSE(settings.loaded);
        EXPECT_EQ(view.path, "");  // never shown
    } else {
        EXPECT_EQ(error, "");
        EXPECT_TRUE(settings.loaded);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SystemFolderAtLoad,
    ::testing::Values(
        // The Windows folder and anything below it, however written.
        FolderCase{"C:\\Windows\\", true}, FolderCase{"C:\\Windows\\System32\\", true},
        FolderCase{"c:/windows/system32/drivers/", true}, FolderCase{"C:\\WINDOWS.\\Temp\\", true},
        FolderCase{"C:\\Windows \\New Folder\\", true}, FolderCase{"C:\\WINDOW~1\\System32\\", true},
        FolderCase{"C:\\Windows\\.\\System32", true},
        // The shared roots themselves, not what lies below them.
        FolderCase{"C:\\Program Files\\", true}, FolderCase{"C:\\program files", true},
        FolderCase{"C:\\PROGRA~1\\", true}, FolderCase{"C:\\Program Files (x86)\\", true},
        FolderCase{"C:\\ProgramData\\", true}, FolderCase{"C:\\Users\\", true}, FolderCase{"C:\\Users\\Ann\\", true},
        FolderCase{"C:\\Users\\ANN.\\", true},
        FolderCase{"C:\\Program Files\\Demo\\", false}, FolderCase{"C:\\PROGRA~1\\Demo\\", false},
        FolderCase{"C:\\Users\\Ann\\Apps\\Demo\\", false}, FolderCase{"C:\\ProgramData\\Demo\\", false},
        FolderCase{"C:\\Windowsy\\", false}, FolderCase{"D:\\Windows\\", false}));

// The folders come from the platform: another machine's Windows folder is
// refused where it is, and the usual name is then an ordinary folder.
TEST(SystemFolderFromThePlatform, IsTheOneTheSystemNames) {
    FakePlatform platform;
    platform.setWindowsFolders({"D:\\WinNT"});
    platform.setSharedRoots({});
    EXPECT_TRUE(isSystemFolder("d:\\winnt\\system32\\", platform));
    EXPECT_FALSE(isSystemFolder("C:\\Windows\\", platform));
    EXPECT_FALSE(isSystemFolder("C:\\Program Files\\", platform));
}

struct NameCase {
    const char* programName;
    const char* sourceDir;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.programName; }

class SourceFolderName : public ::testing::TestWithParam<NameCase> {};

// Only a plain name is a folder beside Setup.exe; anything else, even when it
// names an existing folder, leaves the files to be taken from beside it.
TEST_P(SourceFolderName, NamesTheFolderOnlyWhenPlain) {
    const NameCase& c = GetParam();
    FakePlatform platform;
    RecordingView view;
    SetupSettings settings;
    platform.setCurrentDirectoryForTest("C:\\Packages\\Setup");
    for (const char* folder : {"C:\\Packages\\Private", "C:\\Other", "C:\\Packages\\Setup\\sub\\dir",
                               "C:\\Packages\\Setup\\Demo"})
        platform.addFolder(folder);
    platform.addFile("Setup.ini", std::string("T\r\n") + c.programName + "\r\nC:\\App\\\r\n1\r\nDemo.exe\r\n");

    loadSettings(settings, view, platform);

    EXPECT_EQ(settings.SourceDir, c.sourceDir);
    EXPECT_EQ(sourceFolderFor("C:\\Packages\\Setup", c.programName, platform), c.sourceDir);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceFolderName,
                         ::testing::Values(NameCase{"Demo", "C:\\Packages\\Setup\\Demo\\"},
                                           NameCase{"..\\Private", "C:\\Packages\\Setup\\"},
                                           NameCase{"../Private", "C:\\Packages\\Setup\\"},
                                           NameCase{"C:\\Other", "C:\\Packages\\Setup\\"},
                                           NameCase{"\\Other", "C:\\Packages\\Setup\\"},
                                           NameCase{"sub\\dir", "C:\\Packages\\Setup\\"},
                                           NameCase{".", "C:\\Packages\\Setup\\"}));

}  // namespace
}  // namespace setup

namespace setup {
namespace {

// The spellings the system-folder check resolves with the path rules alone.
TEST(PathRulesForFolders, TrailingDotsAndSpacesAndFolderPrefixes) {
    const std::pair<const char*, const char*> trimmed[] = {
        {"C:\\Windows. \\System32.", "C:\\Windows\\System32"}, {"C:\\", "C:\\"},
        {"\\\\srv\\share\\a .\\b", "\\\\srv\\share\\a\\b"},    {"C:\\a\\..\\b", "C:\\a\\..\\b"},
        {"C:/a/b /", "C:/a\\b\\"}};
    for (const auto& [path, expected] : trimmed) EXPECT_EQ(withoutTrailingDotsAndSpaces(path), expected) << path;

    EXPECT_TRUE(isFolderOrBelow("C:\\Windows\\System32\\", "c:/windows"));
    EXPECT_TRUE(isFolderOrBelow("C:\\Windows", "C:\\Windows\\"));
    EXPECT_FALSE(isFolderOrBelow("C:\\Windowsy\\x", "C:\\Windows"));
    EXPECT_FALSE(isFolderOrBelow("C:\\Win", "C:\\Windows"));
    EXPECT_TRUE(isSameFolder("C:\\Program Files\\", "c:\\PROGRAM FILES"));
    EXPECT_FALSE(isSameFolder("C:\\Program Files\\Demo", "C:\\Program Files"));
    // The second byte of a double-byte character is no separator: one component.
    EXPECT_FALSE(isFolderOrBelow("C:\\\x95\\x", "C:\\\x95", codePage932()));
    EXPECT_TRUE(isFolderOrBelow("C:\\\x95\\x", "C:\\\x95", codePage1252()));
}

}  // namespace
}  // namespace setup
