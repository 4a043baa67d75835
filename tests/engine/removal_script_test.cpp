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

INSTANTIATE_TEST_SUITE_P(Cases, RemovalTarget_, ::testing::ValuesIn(kTargetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemovalScript, FiveLinesThatRetryThenRemoveTheFolderAndThemselves) {
    const std::vector<std::string> expected = {
        ":try",
        "Erase \"C:\\Program Files\\Demo\\Setup.exe\"",
        "if exist \"C:\\Program Files\\Demo\\Setup.exe\" goto try",
        "rmdir \"C:\\Program Files\\Demo\"",
        "Erase \"c:\\uninstall.bat\"",
    };
    EXPECT_EQ(removalScriptLines({"C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"}), expected);
}

TEST(RemovalScript, PercentSignsAreDoubledSoTheInterpreterReadsThePathAsWritten) {
    const std::vector<std::string> expected = {
        ":try",
        "Erase \"C:\\100%% Demo\\%%TEMP%%.exe\"",
        "if exist \"C:\\100%% Demo\\%%TEMP%%.exe\" goto try",
        "rmdir \"C:\\100%% Demo\"",
        "Erase \"c:\\uninstall.bat\"",
    };
    EXPECT_EQ(removalScriptLines({"C:\\100% Demo\\%TEMP%.exe", "C:\\100% Demo"}), expected);
}

}  // namespace
}  // namespace setup
