#include <gtest/gtest.h>

#include "procedures.h"
#include "setup_error.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

const std::string kScript = "c:\\uninstall.bat";

// The script's text for paths as the script writes them.
std::string scriptFor(const std::string& programFile, const std::string& folder) {
    return "set /p ended=\r\n"
           "set tries=0\r\n"
           ":try\r\n"
           "Erase \"" + programFile + "\"\r\n"
           "if not exist \"" + programFile + "\" goto done\r\n"
           "set /a tries+=1\r\n"
           "if %tries% geq 60 goto done\r\n"
           "\"C:\\Windows\\system32\\timeout.exe\" /t 1 /nobreak <con >nul 2>&1\r\n"
           "goto try\r\n"
           ":done\r\n"
           "rmdir \"" + folder + "\"\r\n"
           "Erase \"c:\\uninstall.bat\"\r\n";
}

class Finish : public ::testing::Test {
protected:
    // The state after an uninstall run from the install folder: only the
    // running program file is left in it.
    void afterUninstallFromInside(const std::string& installDir = kInstallDir) {
        world.addPackage("1", {"Demo.exe"}, installDir);
        world.reload();
        install(world.settings, world.view, world.platform);
        world.platform.setProgramFile(installDir + "Setup.exe");
        world.platform.lockFile(installDir + "Setup.exe");  // it runs
        world.platform.setCurrentDirectoryForTest(installDir);
        uninstall(world.settings, world.view, world.platform);
        ASSERT_EQ(world.view.path, "Uninstallation Completed !");
        world.view.mode = SetupMode::Uninstall;
        world.view.log.clear();
        world.platform.clearCalls();
    }

    // The state on the finished page of an install.
    void afterInstall() {
        world.addPackage("1", {"Demo.exe"});
        world.reload();
        install(world.settings, world.view, world.platform);
        world.view.log.clear();
        world.platform.clearCalls();
    }

    void run() { finishAction(world.settings, world.view, world.platform); }

    SetupWorld world;
};

TEST_F(Finish, AfterAnInstallStartsTheInstalledProgramAndCloses) {
    afterInstall();

    run();

    EXPECT_EQ(world.platform.calls(),
              (std::vector<std::string>{"chdir " + kInstallDir,
                                        "open C:\\Program Files\\Demo\\Demo.exe in " + kInstallDir +
                                            " by desktop shell"}));
    EXPECT_EQ(world.view.log, std::vector<std::string>{"close"});
}

// OK never gives the application this program's administrator token: the
// first route that answers of the desktop shell and the shell window's owner,
// this program's own start only when it runs without elevation, and
// otherwise nothing (a standard user who gave consent can end their own
// shell first). The window closes whichever way.
struct StartRouteCase {
    const char* name;
    std::set<StartRoute> answering;
    bool elevated;
    const char* route;  // as the fake records it; nullptr: not started
};

const StartRouteCase kStartRouteCases[] = {
    {"DesktopShellFirst", {StartRoute::DesktopShell, StartRoute::ShellWindowOwner, StartRoute::ThisProgram}, true,
     "desktop shell"},
    {"ShellWindowOwnerWithoutADesktopShell", {StartRoute::ShellWindowOwner, StartRoute::ThisProgram}, true,
     "shell window owner"},
    {"ItselfWhenNotElevated", {StartRoute::ThisProgram}, false, "this program"},
    {"NotItselfWhenElevated", {StartRoute::ThisProgram}, true, nullptr},
    {"NothingWhenNoRouteAnswers", {}, false, nullptr},
};

class FinishStartRoute : public Finish, public ::testing::WithParamInterface<StartRouteCase> {};

TEST_P(FinishStartRoute, StartsTheApplicationWithoutAdministratorRightsOrNotAtAll) {
    afterInstall();
    world.platform.setAnsweringRoutes(GetParam().answering);
    world.platform.setElevated(GetParam().elevated);

    run();

    const std::vector<std::string> opened = world.platform.callsStartingWith("open ");
    if (GetParam().route)
        EXPECT_EQ(opened, std::vector<std::string>{"open " + kInstallDir + "Demo.exe in " + kInstallDir + " by " +
                                                   GetParam().route});
    else
        EXPECT_TRUE(opened.empty());
    EXPECT_EQ(world.view.log, std::vector<std::string>{"close"});
}

INSTANTIATE_TEST_SUITE_P(Routes, FinishStartRoute, ::testing::ValuesIn(kStartRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Finish, AfterAnUninstallFromInsideWritesTheScriptStartsItHiddenAndEnds) {
    afterUninstallFromInside();
    run();

    EXPECT_EQ(world.platform.fileContent(kScript),
              scriptFor("C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"));
    const std::vector<std::string> expectedCalls = {"delete " + kScript, "write " + kScript,
                                                    "start " + kScript + " in c:\\"};
    EXPECT_EQ(world.platform.calls(), expectedCalls);
    EXPECT_EQ(world.view.log, (std::vector<std::string>{"terminate", "close"}));
}

TEST_F(Finish, ScriptReplacesAnOldOneWithoutWritingIntoIt) {
    afterUninstallFromInside();
    world.platform.addFile(kScript, "echo old script\r\n");
    run();

    EXPECT_EQ(world.platform.fileContent(kScript),
              scriptFor("C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"));
}

TEST_F(Finish, PercentSignsInThePathAreDoubled) {
    afterUninstallFromInside("C:\\Program Files\\100% Demo\\");
    run();

    EXPECT_EQ(world.platform.fileContent(kScript),
              scriptFor("C:\\Program Files\\100%% Demo\\Setup.exe", "C:\\Program Files\\100%% Demo"));
}

TEST_F(Finish, PathsAreWrittenInTheBatchCodePage) {
    afterUninstallFromInside("C:\\Program Files\\Caf\xe9\\");  // "Café" in code page 1252
    run();

    EXPECT_EQ(world.platform.fileContent(kScript),
              scriptFor("C:\\Program Files\\Caf\x82\\Setup.exe", "C:\\Program Files\\Caf\x82"));
}

TEST_F(Finish, RunFromOutsideTheScriptNamesTheInstallFolderOnly) {
    afterUninstallFromInside();
    world.platform.setProgramFile("C:\\Users\\Ann\\Downloads\\Setup.exe");
    run();

    EXPECT_EQ(world.platform.fileContent(kScript),
              scriptFor("C:\\Program Files\\Demo\\Setup.exe", "C:\\Program Files\\Demo"));
}

// Where the script cannot be made (any user may make a folder of its name in
// the root of C:, or hold such a file open), nothing is started: the program
// file and then its folder are left to Windows' next start, the message says
// so and why, and the window closes as OK does.
struct ScriptFailureCase {
    const char* name;
    const char* installDir;
    void (*arrange)(FakePlatform&);
    const char* reason;  // the error's text in the message
};

const ScriptFailureCase kScriptFailureCases[] = {
    {"NoRightToWrite", "C:\\Program Files\\Demo\\", [](FakePlatform& p) { p.failWritesTo(kScript); },
     "File access denied"},
    {"AFolderOfItsName", "C:\\Program Files\\Demo\\", [](FakePlatform& p) { p.addFolder(kScript); },
     "File access denied"},
    {"OldScriptHeldOpen", "C:\\Program Files\\Demo\\",
     [](FakePlatform& p) {
         p.addFile(kScript, "echo someone else's\r\n");
         p.lockFile(kScript);
     },
     "I/O error 32"},
    {"PathOutsideTheBatchCodePage", "C:\\Program Files\\\x80uro\\", [](FakePlatform&) {},
     "'C:\\Program Files\\\x80uro\\Setup.exe' cannot be written in the code page of batch files"},
};

class FinishScriptFails : public Finish, public ::testing::WithParamInterface<ScriptFailureCase> {};

TEST_P(FinishScriptFails, LeavesTheProgramAndItsFolderToTheNextRestartSaysSoAndCloses) {
    const std::string installDir = GetParam().installDir;
    afterUninstallFromInside(installDir);
    GetParam().arrange(world.platform);
    const std::optional<std::string> oldScript = world.platform.fileContent(kScript);

    ASSERT_NO_THROW(run());

    EXPECT_TRUE(world.platform.callsStartingWith("start").empty());
    const std::string folder = installDir.substr(0, installDir.size() - 1);
    EXPECT_EQ(world.platform.callsStartingWith("remove at restart"),
              (std::vector<std::string>{"remove at restart " + installDir + "Setup.exe", "remove at restart " + folder}));
    EXPECT_EQ(world.view.log,
              (std::vector<std::string>{"message c:\\uninstall.bat could not be written: " +
                                            std::string(GetParam().reason) + "\n'" + installDir +
                                            "Setup.exe' and the folder '" + folder +
                                            "' will be removed when Windows next starts.",
                                        "terminate", "close"}));
    EXPECT_EQ(world.platform.fileContent(kScript), oldScript);  // someone else's is never written into

    world.platform.restart();
    EXPECT_FALSE(world.platform.hasFolder(installDir));
}

// Before that restart the folder, which holds only Setup.exe, is the setup's:
// an install there takes back the removals, or the restart would delete the
// new Setup.exe.
TEST_F(Finish, AnInstallBeforeTheRestartKeepsItsFiles) {
    afterUninstallFromInside(kInstallDir);
    world.platform.failWritesTo(kScript);
    ASSERT_NO_THROW(run());
    ASSERT_EQ(world.platform.callsStartingWith("remove at restart").size(), 2u);
    world.platform.unlockFile(kInstallDir + "Setup.exe");  // that program has ended

    world.addPackage("1", {"Demo.exe"});
    world.runFrom(kSetupDir + "Setup.exe");
    install(world.settings, world.view, world.platform);
    ASSERT_EQ(world.view.path, "Installation Completed !");
    world.platform.restart();
    for (const char* file : {"Setup.exe", "Setup.ini", "Demo.exe"})
        EXPECT_TRUE(world.platform.hasFile(kInstallDir + file)) << file;
}

INSTANTIATE_TEST_SUITE_P(Causes, FinishScriptFails, ::testing::ValuesIn(kScriptFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the right to leave them to the restart, the script's error stands:
// nothing started, the window stays on the finished page.
TEST_F(Finish, AScriptThatCannotBeMadeNorLeftToTheRestartRaises) {
    afterUninstallFromInside();
    world.platform.failWritesTo(kScript);
    world.platform.failWithCode(kInstallDir + "Setup.exe", kAccessDenied);

    EXPECT_THROW(run(), SetupError);

    EXPECT_TRUE(world.platform.callsStartingWith("start").empty());
    EXPECT_TRUE(world.view.log.empty());
}

TEST_F(Finish, AScriptThatCannotBeStartedRaisesAndTheProgramGoesOn) {
    afterUninstallFromInside();
    world.platform.failStartHidden();

    EXPECT_THROW(run(), SetupError);

    EXPECT_EQ(world.platform.callsStartingWith("start").size(), 1u);
    EXPECT_TRUE(world.view.log.empty());  // neither terminated nor closed: still on the finished page
}

// Someone else's file of the script's name appears just after the old one went.
class ScriptRacePlatform : public FakePlatform {
public:
    FileResult deleteFile(const std::string& path) override {
        const FileResult deleted = FakePlatform::deleteFile(path);
        if (path == kScript) addFile(kScript, "echo someone else's\r\n");
        return deleted;
    }
};

TEST(FinishRace, ScriptThatAppearsInBetweenIsNeverWrittenInto) {
    ScriptRacePlatform platform;
    platform.addFile(kInstallDir + "Setup.exe");
    platform.setProgramFile(kInstallDir + "Setup.exe");
    SetupSettings settings;
    settings.InstallDir = kInstallDir;
    settings.loaded = true;
    RecordingView view;
    view.mode = SetupMode::Uninstall;

    finishAction(settings, view, platform);

    EXPECT_EQ(platform.fileContent(kScript), "echo someone else's\r\n");
    EXPECT_TRUE(platform.callsStartingWith("start").empty());
    EXPECT_EQ(platform.callsStartingWith("remove at restart").size(), 2u);
}

TEST_F(Finish, NoScriptWhenTheFolderIsAlreadyGone) {
    world.addPackage("1", {"Demo.exe"});
    world.reload();
    install(world.settings, world.view, world.platform);
    world.reload();  // from C:\Setup: the uninstall removes the whole folder
    uninstall(world.settings, world.view, world.platform);
    ASSERT_FALSE(world.platform.hasFolder(kInstallDir));
    world.view.mode = SetupMode::Uninstall;
    world.view.log.clear();
    world.platform.clearCalls();

    run();

    EXPECT_TRUE(world.platform.calls().empty());
    EXPECT_FALSE(world.platform.hasFile(kScript));
    EXPECT_EQ(world.view.log, std::vector<std::string>{"close"});
}

TEST_F(Finish, NeitherModeOnlyCloses) {
    afterUninstallFromInside();
    world.view.mode = SetupMode::Neither;
    run();
    EXPECT_TRUE(world.platform.calls().empty());
    EXPECT_EQ(world.view.log, std::vector<std::string>{"close"});
}

TEST_F(Finish, CloseOnlyDoesNothingElse) {
    afterUninstallFromInside();
    closeOnly(world.view);
    EXPECT_TRUE(world.platform.calls().empty());
    EXPECT_EQ(world.view.log, std::vector<std::string>{"close"});
}

}  // namespace
}  // namespace setup
