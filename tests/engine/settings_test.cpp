#include "setup_settings.h"

#include <gtest/gtest.h>

#include "fake_platform.h"
#include "manifest_layout.h"
#include "recording_view.h"
#include "failure_list.h"
#include "settings_check.h"
#include "setup_error.h"

namespace setup {
namespace {

const char* const kDemoManifest =
    "Demo Application\r\nDemo\r\nC:\\Program Files\\Demo\\\r\n3\r\nDemo.exe\r\nDemo.dll\r\nReadme.txt\r\n";

class SettingsTest : public ::testing::Test {
protected:
    // loadSettings is given no path, so the current folder decides which Setup.ini it reads.
    void SetUp() override { platform.setCurrentDirectoryForTest("C:\\Setup"); }

    // Returns the message of the SetupError, or "" when loading went through; another kind of
    // exception fails the test. settings and view stay as loading left them, so the caller can
    // check what was done before the error.
    std::string errorOfLoading() {
        try {
            loadSettings(settings, view, platform);
        } catch (const SetupError& e) {
            return e.what();
        }
        return "";
    }

    FakePlatform platform;
    RecordingView view;
    SetupSettings settings;
};

TEST_F(SettingsTest, LoadsEveryFieldAndShowsTitleAndInstallFolder) {
    platform.addFile("C:\\Setup\\Setup.ini", kDemoManifest);
    // With this folder present the source folder is the one named after the program; without it
    // SourceDir would fall back to C:\Setup\.
    platform.addFolder("C:\\Setup\\Demo");

    loadSettings(settings, view, platform);

    EXPECT_EQ(settings.TitleText, "Demo Application");
    EXPECT_EQ(settings.ProgramName, "Demo");
    EXPECT_EQ(settings.SourceDir, "C:\\Setup\\Demo\\");
    EXPECT_EQ(settings.InstallDir, "C:\\Program Files\\Demo\\");
    EXPECT_EQ(settings.FileCount, 3);
    EXPECT_EQ(settings.MainExe, "Demo.exe");
    EXPECT_TRUE(settings.loaded);
    EXPECT_EQ(view.banner, "Demo Application");
    EXPECT_EQ(view.path, "C:\\Program Files\\Demo\\");
}

TEST_F(SettingsTest, ValuesAreKeptExactlyAsRead) {
    platform.addFile("C:\\Setup\\Setup.ini", "  Title  \nDemo\nC:/App/\n $10\n Demo.exe \n");
    loadSettings(settings, view, platform);
    EXPECT_EQ(settings.TitleText, "  Title  ");
    EXPECT_EQ(settings.InstallDir, "C:/App/");  // not made "C:\\App\\"
    // The dollar sign marks a hexadecimal number and the space before it is accepted: $10 is 1 *
    // 16 + 0 = 16.
    EXPECT_EQ(settings.FileCount, 16);
    EXPECT_EQ(settings.MainExe, " Demo.exe ");
}

// A missing manifest is no error. The banner "Setup" is the view's starting value, and the empty
// log shows that the loader did not touch the view.
TEST_F(SettingsTest, WithoutAManifestNothingIsLoadedAndNothingShown) {
    loadSettings(settings, view, platform);
    EXPECT_FALSE(settings.loaded);
    EXPECT_EQ(settings.TitleText, "");
    EXPECT_EQ(settings.SourceDir, "");
    EXPECT_EQ(settings.FileCount, 0);
    EXPECT_EQ(view.banner, "Setup");
    EXPECT_EQ(view.path, "");
    EXPECT_TRUE(view.log.empty());
}

TEST_F(SettingsTest, AFolderNamedSetupIniIsNoManifest) {
    platform.addFolder("C:\\Setup\\Setup.ini");
    loadSettings(settings, view, platform);
    EXPECT_FALSE(settings.loaded);
}

TEST_F(SettingsTest, FourLinesLoadWithAnEmptyMainProgramAndAnEmptyList) {
    platform.addFile("C:\\Setup\\Setup.ini", "T\nDemo\nC:\\App\\\n0");
    loadSettings(settings, view, platform);
    EXPECT_TRUE(settings.loaded);
    EXPECT_EQ(settings.MainExe, "");
    FileListReader list(platform, "C:\\Setup\\Setup.ini");
    EXPECT_EQ(list.next(), std::nullopt);
}

TEST_F(SettingsTest, ABadFileCountStopsLoadingAfterThePathIsShown) {
    platform.addFile("C:\\Setup\\Setup.ini", "T\nDemo\nC:\\App\\\nabc\nDemo.exe\n");

    EXPECT_EQ(errorOfLoading(), "'abc' is not a valid integer value");

    EXPECT_FALSE(settings.loaded);
    EXPECT_EQ(view.path, "C:\\App\\");
    EXPECT_EQ(settings.MainExe, "");
    EXPECT_EQ(view.banner, "Setup");
    // The fallback to the current folder never ran.
    EXPECT_EQ(settings.SourceDir, "C:\\Setup\\Demo\\");
}

TEST_F(SettingsTest, AReadErrorKeepsTheFieldsReadBeforeIt) {
    platform.addFile("C:\\Setup\\Setup.ini", kDemoManifest);
    platform.failReadAtLine("C:\\Setup\\Setup.ini", 3, 32);

    EXPECT_EQ(errorOfLoading(), "I/O error 32");

    EXPECT_EQ(settings.TitleText, "Demo Application");
    EXPECT_EQ(settings.ProgramName, "Demo");
    EXPECT_EQ(settings.InstallDir, "");
    EXPECT_EQ(settings.MainExe, "");
    EXPECT_FALSE(settings.loaded);
    EXPECT_EQ(view.path, "");
}

TEST_F(SettingsTest, AManifestThatCannotBeOpenedRaisesTheAccessError) {
    platform.addFile("C:\\Setup\\Setup.ini", kDemoManifest);
    platform.denyRead("C:\\Setup\\Setup.ini");
    // A manifest that is there but cannot be opened is an error, unlike one that is missing, which
    // leaves the settings unloaded without a word.
    EXPECT_EQ(errorOfLoading(), "File access denied");
    EXPECT_FALSE(settings.loaded);

    platform.lockFile("C:\\Setup\\Setup.ini");
    EXPECT_EQ(errorOfLoading(), "File access denied");
}

struct RefusedLoadCase {
    const char* name;
    std::string installDir;
    std::string mainExe;
    std::string message;
};

class RefusedLoadTest : public ::testing::TestWithParam<RefusedLoadCase> {};

// A refused line 3 or 5 stops loading with its message: the settings are not
// loaded, the refused value is neither kept nor shown, nor is the title.
TEST_P(RefusedLoadTest, StopsLoadingBeforeTheLineIsKept) {
    const RefusedLoadCase& c = GetParam();
    FakePlatform platform;
    RecordingView view;
    SetupSettings settings;
    platform.setCurrentDirectoryForTest("C:\\Setup");
    platform.addNetworkDrive("N:");
    platform.addFile("C:\\Setup\\Setup.ini", "T\r\nDemo\r\n" + c.installDir + "\r\n1\r\n" + c.mainExe + "\r\n");

    try {
        loadSettings(settings, view, platform);
        ADD_FAILURE() << "loaded";
    } catch (const SetupError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_FALSE(settings.loaded);
    EXPECT_EQ(view.banner, "Setup");
    EXPECT_EQ(settings.MainExe, "");
    if (c.message.find("install folder") != std::string::npos) {
        EXPECT_EQ(settings.InstallDir, "");
        EXPECT_EQ(view.path, "");
    }
}

// Three characters for the drive and two for each of 20000 levels make 40003, more than a Windows
// path can hold. The message must quote only the beginning.
const std::string kDeepFolder = [] {
    std::string path = "C:\\";
    for (int level = 0; level < 20000; ++level) path += "a\\";
    return path;
}();

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedLoadTest,
    ::testing::Values(
        RefusedLoadCase{"MainOutsideTheFolder", "C:\\App\\", "..\\..\\Windows\\System32\\cmd.exe",
                        "'..\\..\\Windows\\System32\\cmd.exe' is not a valid program file name"},
        RefusedLoadCase{"MainOnADrive", "C:\\App\\", "C:\\Windows\\notepad.exe",
                        "'C:\\Windows\\notepad.exe' is not a valid program file name"},
        RefusedLoadCase{"MainIsADevice", "C:\\App\\", "CON.exe", "'CON.exe' is not a valid program file name"},
        RefusedLoadCase{"MainIsASuperscriptPort", "C:\\App\\", "COM\xb9.exe",
                        "'COM\xb9.exe' is not a valid program file name"},
        RefusedLoadCase{"MainLongerThanAnyPath", "C:\\App\\", std::string(40000, 'm'),
                        "'" + std::string(kFailureNameShownLength, 'm') + "...' is not a valid program file name"},
        RefusedLoadCase{"MainWithAControlCharacter", "C:\\App\\", "Demo\x07.exe",
                        "'Demo\x07.exe' is not a valid program file name"},
        RefusedLoadCase{"FolderRelative", "Apps\\Demo\\", "Demo.exe", "'Apps\\Demo\\' is not a valid install folder"},
        RefusedLoadCase{"FolderAtTheRoot", "C:\\", "Demo.exe", "'C:\\' is not a valid install folder"},
        RefusedLoadCase{"FolderBlank", "", "Demo.exe", "'' is not a valid install folder"},
        // Names are appended to the folder as written: without its closing
        // separator they would land beside it, in the folder above.
        RefusedLoadCase{"FolderWithoutItsBackslash", "C:\\Pro", "gram.exe", "'C:\\Pro' is not a valid install folder"},
        RefusedLoadCase{"FolderBelowProgramFilesWithoutItsBackslash", "C:\\Program Files\\Tool", "Demo.exe",
                        "'C:\\Program Files\\Tool' is not a valid install folder"},
        RefusedLoadCase{"FolderEndingInASpaceAfterItsBackslash", "C:\\App\\ ", "Demo.exe",
                        "'C:\\App\\ ' is not a valid install folder"},
        // Another machine's folder: the package would choose where the
        // administrator's credentials go.
        RefusedLoadCase{"FolderOnAShare", "\\\\server\\share\\Demo\\", "Demo.exe",
                        "'\\\\server\\share\\Demo\\' is not a valid install folder"},
        RefusedLoadCase{"FolderOnAShareWithSlashes", "//localhost/C$/Windows/System32/", "cmd.exe",
                        "'//localhost/C$/Windows/System32/' is not a valid install folder"},
        RefusedLoadCase{"FolderOnANetworkDrive", "n:\\Apps\\Demo\\", "Demo.exe",
                        "'n:\\Apps\\Demo\\' is not a valid install folder"},
        RefusedLoadCase{"FolderTwentyThousandLevelsDeep", kDeepFolder, "Demo.exe",
                        "'" + kDeepFolder.substr(0, kFailureNameShownLength) + "...' is not a valid install folder"}),
    [](const auto& info) { return std::string(info.param.name); });

// A line 5 that is blank after trimming (a DOS editor's Ctrl-Z on its own
// line, spaces, a tab) loads as an empty one: no main program, an empty list.
TEST_F(SettingsTest, ABlankMainProgramLoadsAsAnEmptyOne) {
    for (const char* line5 : {"\x1a", "   ", "\t", " \x1a "}) {
        platform.addFile("C:\\Setup\\Setup.ini", std::string("T\r\nDemo\r\nC:\\App\\\r\n0\r\n") + line5);
        loadSettings(settings, view, platform);
        EXPECT_TRUE(settings.loaded);
        EXPECT_EQ(settings.MainExe, "") << "line 5 of " << std::string(line5).size() << " bytes";
    }
}

// Every load message quotes its line the same way, however long the line.
TEST_F(SettingsTest, AFileCountOfAMillionDigitsGivesAShortMessage) {
    const std::string digits(1000000, '7');
    platform.addFile("C:\\Setup\\Setup.ini", "T\r\nDemo\r\nC:\\App\\\r\n" + digits + "\r\nDemo.exe\r\n");
    const std::string message = errorOfLoading();
    EXPECT_EQ(message, "'" + digits.substr(0, kFailureNameShownLength) + "...' is not a valid integer value");
    // The fixed text around the digits is 34 characters long, so this limit also fails the test if
    // kFailureNameShownLength grows to 366 or more.
    EXPECT_LT(message.size(), 400u);
}

struct SourceCase {
    const char* currentDir;
    bool namedFolderExists;
    const char* sourceDir;
};

// GoogleTest prints a failed case through this. The cases get no names of their own, only numbers,
// so this text tells them apart.
void PrintTo(const SourceCase& c, std::ostream* out) {
    *out << c.currentDir << (c.namedFolderExists ? " with" : " without") << " Demo";
}

class SourceFolderTest : public ::testing::TestWithParam<SourceCase> {};

TEST_P(SourceFolderTest, UsesTheNamedSubFolderOrElseTheCurrentFolder) {
    const SourceCase& c = GetParam();
    FakePlatform platform;
    RecordingView view;
    SetupSettings settings;
    platform.setCurrentDirectoryForTest(c.currentDir);
    platform.addFile("Setup.ini", "T\nDemo\nC:\\App\\\n1\nDemo.exe\n");
    if (c.namedFolderExists) platform.addFolder(std::string(c.sourceDir));

    loadSettings(settings, view, platform);

    EXPECT_EQ(settings.SourceDir, c.sourceDir);
    EXPECT_EQ(sourceFolderFor(c.currentDir, "Demo", platform), c.sourceDir);
}

INSTANTIATE_TEST_SUITE_P(Table, SourceFolderTest,
                         ::testing::Values(SourceCase{"C:\\", true, "C:\\Demo\\"},
                                           SourceCase{"C:\\", false, "C:\\"},
                                           SourceCase{"C:\\Temp", true, "C:\\Temp\\Demo\\"},
                                           SourceCase{"C:\\Setup", false, "C:\\Setup\\"},
                                           SourceCase{"D:\\Setup Files\\v1", true, "D:\\Setup Files\\v1\\Demo\\"}));

// "Notes " names the folder "Notes" on Windows, which is another folder than
// the one written: the files come from beside the setup program.
TEST_F(SettingsTest, AProgramNameWindowsWouldChangeNamesNoSourceFolder) {
    platform.addFile("C:\\Setup\\Setup.ini", "T\nNotes \nC:\\App\\\n1\nDemo.exe\n");
    // The folder exists here under exactly the written name, so looking for it would succeed; the
    // refusal has to come from the name.
    platform.addFolder("C:\\Setup\\Notes ");
    loadSettings(settings, view, platform);
    EXPECT_EQ(settings.SourceDir, "C:\\Setup\\");
}

TEST_F(SettingsTest, ASourceFileNamedLikeTheProgramIsNoSourceFolder) {
    platform.addFile("C:\\Setup\\Setup.ini", kDemoManifest);
    // Something of that name exists, so the loader has to ask for a folder and not just for any
    // entry.
    platform.addFile("C:\\Setup\\Demo", "a file, not a folder");
    loadSettings(settings, view, platform);
    EXPECT_EQ(settings.SourceDir, "C:\\Setup\\");
}

struct ListCase {
    const char* name;
    std::string afterHeader;
    std::vector<std::string> entries;
};

class FileListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(FileListTest, EndsAtTheFirstBlankLineOrTheEndOfTheFile) {
    FakePlatform platform;
    // The four header lines are the same each time, and the count says 2 even where the list holds
    // one name or none: the blank line or the end of the file decides, not the count.
    platform.addFile("C:\\Setup.ini", "T\r\nDemo\r\nC:\\App\\\r\n2\r\n" + GetParam().afterHeader);
    FileListReader list(platform, "C:\\Setup.ini");
    std::vector<std::string> entries;
    while (auto entry = list.next()) entries.push_back(*entry);
    EXPECT_EQ(entries, GetParam().entries);
    EXPECT_EQ(list.next(), std::nullopt);  // and stays ended
}

INSTANTIATE_TEST_SUITE_P(
    Rules, FileListTest,
    ::testing::Values(ListCase{"blank line ends it", "A.exe\r\n\r\nB.dll\r\n", {"A.exe"}},
                      ListCase{"three spaces end it", "A.exe\r\n   \r\nB.dll\r\n", {"A.exe"}},
                      ListCase{"ctrl-z ends it", "A.exe\r\nB.dll\r\n\x1a", {"A.exe", "B.dll"}},
                      ListCase{"end of file ends it", "A.exe\r\nB.dll", {"A.exe", "B.dll"}},
                      ListCase{"entries unchanged", " A.exe \r\nsub\\B.dll\t\r\n", {" A.exe ", "sub\\B.dll\t"}},
                      ListCase{"lone cr dropped", "A.e\rxe\r\n", {"A.exe"}},
                      ListCase{"empty list", "", {}}),
    [](const ::testing::TestParamInfo<ListCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "ctrl-z ends it"
        // becomes ctrl_z_ends_it. The cast is needed because isalnum is undefined for negative
        // char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(FileListErrors, AReadErrorInTheListIsRaised) {
    FakePlatform platform;
    platform.addFile("C:\\Setup.ini", "T\nDemo\nC:\\App\\\n2\nA.exe\nB.dll\n");
    platform.failReadAtLine("C:\\Setup.ini", 6, 5);
    FileListReader list(platform, "C:\\Setup.ini");
    EXPECT_EQ(list.next(), "A.exe");
    EXPECT_THROW(list.next(), SetupError);
}

}  // namespace
}  // namespace setup
