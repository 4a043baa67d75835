/*
 * Checks the batch file that finishes an uninstall: which program file and folder it names, and
 * the exact lines it holds. removalTargetFor picks the two paths, pauseProgramIn gives the path of
 * the waiting program, and removalScriptLines turns them into text. The expected text comes from
 * linesFor, so a change of the script's wording or order has to be made there too. The script is
 * compared, not run.
 */
#include "removal_script.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

struct TargetCase {
    const char* name;
    const char* runningProgram;
    const char* installDir;
    const char* programFile;
    const char* folder;
};

// When the running program lies directly in the install folder, whatever the case of the letters,
// its own path is used as written. Otherwise the target is Setup.exe in the install folder, so a
// copy in Downloads is not named. Whole folder names count: Demo2 is not taken for Demo. The
// folder loses its last "\" unless it is a drive root.
const TargetCase kTargetCases[] = {
    {"RunFromTheInstallFolder", "C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo\\",
     "C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"},
    {"OtherCaseStillTheInstallFolder", "c:\\program files\\DEMO\\Install.exe", "C:\\Program Files\\Demo\\",
     "c:\\program files\\DEMO\\Install.exe", "c:\\program files\\DEMO"},
    {"RunFromADownload", "C:\\Users\\Ann\\Downloads\\Setup.exe", "C:\\Program Files\\Demo\\",
     "C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"},
    {"RunFromASubFolder", "C:\\Program Files\\Demo\\Old\\Setup.exe", "C:\\Program Files\\Demo\\",
     "C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"},
    {"RunFromAFolderWithALongerName", "C:\\Program Files\\Demo2\\Setup.exe", "C:\\Program Files\\Demo\\",
     "C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"},
    {"DriveRootKeepsItsBackslash", "C:\\Setup.exe", "C:\\", "C:\\Setup.exe", "C:\\"},
    {"InstallDirWithoutBackslash", "C:\\App\\Setup.exe", "C:\\App", "C:\\AppSetup.exe", "C:\\App"},
};

class RemovalTarget_ : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RemovalTarget_, NamesOnlyFilesOfTheInstallFolder) {
    const TargetCase& c = GetParam();
    const RemovalTarget target = removalTargetFor(c.runningProgram, c.installDir);
    EXPECT_EQ(target.programFile, c.programFile);
    EXPECT_EQ(target.folder, c.folder);
}

// GoogleTest builds the test names from these, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RemovalTarget_, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines for a program file and folder as the script writes them.
std::vector<std::string> linesFor(const std::string& program, const std::string& folder, int tries,
                                  const std::string& pause = "\"C:\\Windows\\system32\\timeout.exe\" /t 1 /nobreak <con >nul 2>&1") {
    // The counter goes up after a failed erase and is tested before the pause, so 3 tries mean
    // three erases and two pauses. rmdir without /s removes the folder only if it is empty. The
    // script erases itself last, because the interpreter reads a batch file as it runs it.
    return {
        "set /p ended=",
        "set tries=0",
        ":try",
        "Erase \"" + program + "\"",
        "if not exist \"" + program + "\" goto done",
        "set /a tries+=1",
        "if %tries% geq " + std::to_string(tries) + " goto done",
        pause,
        "goto try",
        ":done",
        "rmdir \"" + folder + "\"",
        "Erase \"c:\\uninstall.bat\"",
    };
}

// A bare path: removalScriptLines adds the quotes, the arguments and the redirections.
const std::string kPause = "C:\\Windows\\system32\\timeout.exe";

TEST(RemovalScript, TriesForAboutAMinuteThenRemovesTheFolderAndItself) {
    // No count is given here, so this also pins the default of 60 tries, with a one-second pause
    // between them.
    EXPECT_EQ(removalScriptLines({"C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"}, kPause),
              linesFor("C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo", 60));
    EXPECT_EQ(removalScriptLines({"C:\\Demo\\Setup.exe", "C:\\Demo"}, kPause, 3),
              linesFor("C:\\Demo\\Setup.exe", "C:\\Demo", 3));
}

TEST(RemovalScript, PercentSignsOfThePathsAreDoubledSoTheInterpreterReadsThemAsWritten) {
    // A batch file would replace %TEMP% by the variable's value and so erase another path. The
    // pause program's path needs the doubling too.
    EXPECT_EQ(removalScriptLines({"C:\\100% Demo\\%TEMP%.exe", "C:\\100% Demo"}, "C:\\100%\\timeout.exe"),
              linesFor("C:\\100%% Demo\\%%TEMP%%.exe", "C:\\100%% Demo", 60,
                       "\"C:\\100%%\\timeout.exe\" /t 1 /nobreak <con >nul 2>&1"));
}

// The pause is named by its full path in the system folder, never by a bare
// name that the script's current folder or the search path would resolve.
TEST(RemovalScript, ThePauseProgramIsTheSystemFoldersOwn) {
    const struct {
        const char* systemFolder;
        const char* pauseProgram;
    } cases[] = {
        {"C:\\Windows\\system32", "C:\\Windows\\system32\\timeout.exe"},
        {"D:\\WINNT\\System32\\", "D:\\WINNT\\System32\\timeout.exe"},
        {"", ""},
    };
    // The separator is added only where it is missing, and an empty folder gives an empty result,
    // not "\timeout.exe".
    for (const auto& c : cases) EXPECT_EQ(pauseProgramIn(c.systemFolder), c.pauseProgram) << c.systemFolder;
    // No system folder: no program named at all, and the tries still end.
    const std::vector<std::string> lines = removalScriptLines({"C:\\Demo\\Setup.exe", "C:\\Demo"}, "", 3);
    // A remark takes the place of the pause, so the loop keeps its shape and its limit of 3.
    EXPECT_EQ(lines, linesFor("C:\\Demo\\Setup.exe", "C:\\Demo", 3, "rem no pause program"));
}

}  // namespace
}  // namespace setup
