/*
 * Runs whole setups against a fake platform and checks the exit code, the log, the lock and the
 * files that result. SetupRun stands for the program: startFrom imitates a new process by
 * resetting view, settings and log and loading the manifest, and start then runs the chosen
 * procedure. The fake's files outlive both calls, so an uninstall can follow an install in the
 * same world. Faults are arranged on the platform or the lock before the step they should hit. The
 * last test leaves the session out and calls install and uninstall directly with two sets of shell
 * folders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "logging_view.h"
#include "procedures.h"
#include "run_session.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

class LinesLog final : public RunLog {
public:
    void write(const std::string& line) override { lines.push_back(line); }
    // Compares whole lines, so a test has to give the full text with its prefix.
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};

// Another setup may hold the lock; holds are counted while a procedure runs.
class FakeLock final : public SetupLock {
public:
    bool tryHold() override {
        // A refused hold leaves held false, so a check that the lock is free also passes for a run
        // that did not get it.
        if (heldByOther) return false;
        held = true;
        return true;
    }
    // held is a plain flag, not a count: one release clears it however often it was taken.
    void release() override { held = false; }
    bool heldByOther = false;
    bool held = false;
};

// A run as the program makes it: settings loaded through the session, then
// Start, with the quiet view or the clicked window's stand-in.
class SetupRun {
public:
    explicit SetupRun(Attendance attendance = Attendance::Quiet)
        : attendance(attendance), session(world.platform, lock, log, attendance), quietView(mode) {}

    // Passive and clicked runs both use the recording view; only a quiet run has the view without
    // a window.
    SetupView& view() { return attendance == Attendance::Quiet ? static_cast<SetupView&>(quietView) : world.view; }

    // Starts the program from `programFile` with `chosen` as the option.
    void startFrom(const std::string& programFile, SetupMode chosen) {
        world.platform.setProgramFile(programFile);
        // Cuts at the last backslash, so C:\Setup\Setup.exe gives C:\Setup. The path must contain
        // one, or the whole name would become the directory.
        world.platform.setCurrentDirectoryForTest(programFile.substr(0, programFile.rfind('\\')));
        // New views drop the messages and the ending of an earlier start, which would otherwise
        // pass for results of this one. Both get the mode, as view() may return either.
        world.view = RecordingView();
        mode = chosen;
        quietView = QuietView(chosen);
        world.view.mode = chosen;
        world.settings = SetupSettings();
        log.lines.clear();
        // Clicked, a refused manifest goes on to the window's error box.
        try {
            session.load(world.settings, view());
        } catch (const std::exception&) {
            // Only a clicked run may let the exception out of load. In a quiet run it fails the
            // test, since the refusal must then show in the ending alone.
            EXPECT_EQ(attendance, Attendance::Clicked);
        }
        // Drops the calls made while loading, so that a test sees those of start alone.
        world.platform.clearCalls();
    }
    int start() {
        session.start(world.settings, view());
        // The code is read from the view's ending, where the session leaves the outcome.
        return view().ending().exitCode();
    }

    // Members are built in the order they are declared. The session takes the platform, the lock
    // and the log, and the quiet view takes the mode, so those have to stand before them.
    const Attendance attendance;
    SetupWorld world;
    FakeLock lock;
    LinesLog log;
    SetupMode mode = SetupMode::Install;
    RunSession session;
    QuietView quietView;
};

// One way a run can end. arrange is called before the program is started, so it can spoil the
// manifest that load will read.
struct EndingCase {
    const char* name;
    SetupMode mode;
    // Arranges the world after an install of Demo.exe and Readme.txt from C:\Setup.
    std::function<void(SetupRun&)> arrange;
    int exitCode;
};

void installFirst(SetupRun& run) {
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    // ASSERT leaves only this function, so after a failed install the caller goes on. The run is
    // still in install mode afterwards; an uninstall needs another startFrom.
    ASSERT_EQ(run.start(), exit_code::kDone);
}

const EndingCase kEndingCases[] = {
    {"InstallCompleted", SetupMode::Install, [](SetupRun&) {}, exit_code::kDone},
    {"InstallWithAFileNotCopied", SetupMode::Install,
     [](SetupRun& run) { run.world.platform.failWithCode(kPackageDir + "Readme.txt", kAccessDenied); },
     exit_code::kFailed},
    {"InstallRefusedAtStart", SetupMode::Install,
     [](SetupRun& run) { run.world.platform.addFolderLink("C:\\Program Files\\Demo"); }, exit_code::kFailed},
    {"InstallIntoAnotherProgramsFolder", SetupMode::Install,
     [](SetupRun& run) { run.world.platform.addFile(kInstallDir + "Setup.ini", "Other Setup\r\nOther\r\n"); },
     exit_code::kFailed},
    {"InstallStoppedByAnError", SetupMode::Install,
     [](SetupRun& run) { run.world.platform.failReadAtLine(kSetupDir + "Setup.ini", 6); }, exit_code::kFailed},
    {"NoManifest", SetupMode::Install, [](SetupRun& run) { run.world.platform.removeEverythingUnder(kSetupDir + "Setup.ini"); },
     exit_code::kNoManifest},
    {"ManifestRefusedAtLoad", SetupMode::Install,
     [](SetupRun& run) { run.world.platform.addFile(kSetupDir + "Setup.ini", "Demo Setup\r\nDemo\r\nC:\\Windows\\\r\n1\r\n"); },
     exit_code::kNoManifest},
    {"AnotherSetupRunning", SetupMode::Install, [](SetupRun& run) { run.lock.heldByOther = true; },
     exit_code::kAnotherSetupRunning},
    {"UninstallCompleted", SetupMode::Uninstall, installFirst, exit_code::kDone},
    {"UninstallOfWhatIsNotInstalled", SetupMode::Uninstall, [](SetupRun&) {}, exit_code::kNotInstalled},
    {"UninstallWithAFileInUse", SetupMode::Uninstall,
     [](SetupRun& run) {
         // The install comes first, as Readme.txt has to be in the install folder before it can be
         // in use there.
         installFirst(run);
         run.world.platform.lockFile(kInstallDir + "Readme.txt");
     },
     exit_code::kFailed},
    {"UninstallWithoutTheKeptManifest", SetupMode::Uninstall,
     [](SetupRun& run) {
         // The install writes the Setup.ini that the next line takes away; the package's own copy
         // stays, so load still finds a manifest.
         installFirst(run);
         run.world.platform.removeEverythingUnder(kInstallDir + "Setup.ini");
     },
     exit_code::kFailed},
};

class EndingTable : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingTable, GivesItsExitCodeQuietAndClicked) {
    for (Attendance attendance : {Attendance::Quiet, Attendance::Clicked}) {
        SCOPED_TRACE(attendance == Attendance::Quiet ? "quiet" : "clicked");
        // A new world for each attendance, so the second pass does not find what the first one
        // installed.
        SetupRun run(attendance);
        // Precedes arrange, which removes, replaces or installs the files of this package.
        run.world.addPackage("2", {"Demo.exe", "Readme.txt"});
        GetParam().arrange(run);
        run.startFrom(kSetupDir + "Setup.exe", GetParam().mode);
        int code = 0;
        // Clicked, an error goes on to the window's error box.
        try {
            code = run.start();
        } catch (const std::exception&) {
            ASSERT_EQ(attendance, Attendance::Clicked);
            // When start throws, code has not been assigned. The ending must therefore be set
            // before the exception leaves the session.
            code = run.view().ending().exitCode();
        }
        EXPECT_EQ(code, GetParam().exitCode);
        // Holds for every row: done, refused, or left by an exception.
        EXPECT_FALSE(run.lock.held);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTable, ::testing::ValuesIn(kEndingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Ending, AnotherSetupRunningChangesNothing) {
    SetupRun run;
    run.world.addPackage("2", {"Demo.exe", "Readme.txt"});
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    run.lock.heldByOther = true;
    // Taken after startFrom, so the comparison covers start alone.
    const FakePlatform::Snapshot before = run.world.platform.snapshot();

    EXPECT_EQ(run.start(), exit_code::kAnotherSetupRunning);

    // Stricter than comparing the files: even a call that changes nothing would show here.
    EXPECT_TRUE(run.world.platform.calls().empty());
    EXPECT_EQ(run.world.platform.snapshot().files, before.files);
    EXPECT_TRUE(run.log.has(std::string("Message: ") + kAnotherSetupRunningMessage));
}

TEST(Ending, ClickedStartWhileAnotherRunsSaysSoAndALaterStartCounts) {
    SetupRun run(Attendance::Clicked);
    run.world.addPackage("2", {"Demo.exe", "Readme.txt"});
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    run.lock.heldByOther = true;
    EXPECT_EQ(run.start(), exit_code::kAnotherSetupRunning);
    EXPECT_EQ(run.world.view.messages, std::vector<std::string>{kAnotherSetupRunningMessage});

    run.lock.heldByOther = false;
    // The same session starts again without a new load, and its ending replaces the refusal.
    EXPECT_EQ(run.start(), exit_code::kDone);
}

TEST(Ending, TheLockIsHeldWhileTheProcedureRuns) {
    SetupRun run;
    run.world.addPackage("2", {"Demo.exe", "Readme.txt"});
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    std::vector<bool> heldAtCopy;
    // The hook runs just before the fake copies this file. A vector is used so that a hook that
    // was not reached, or was reached twice, fails the comparison as well.
    run.world.platform.beforeOperation("copy " + kPackageDir + "Demo.exe",
                                       [&] { heldAtCopy.push_back(run.lock.held); });
    run.start();
    EXPECT_EQ(heldAtCopy, std::vector<bool>{true});
    EXPECT_FALSE(run.lock.held);
}

TEST(Ending, ClickedWithoutStartIsCancelledOrHasNoManifest) {
    SetupRun run(Attendance::Clicked);
    run.world.addPackage("1", {"Demo.exe"});
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    // The manifest is loaded but start is not called, so this is the ending a closed window would
    // leave.
    EXPECT_EQ(run.world.view.ending().exitCode(), exit_code::kCancelled);

    run.world.platform.removeEverythingUnder(kSetupDir + "Setup.ini");
    // Loads again, because the missing manifest is noticed at load and not by the removal itself.
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    EXPECT_EQ(run.world.view.ending().exitCode(), exit_code::kNoManifest);
}

// A quiet uninstall started from the install folder leaves the folder to the
// removal script, or to the next restart when the script cannot be written.
TEST(Ending, QuietUninstallFromTheInstallFolderHandsTheFolderOn) {
    for (bool scriptWritable : {true, false}) {
        SCOPED_TRACE(scriptWritable ? "script" : "restart");
        SetupRun run;
        run.world.addPackage("2", {"Demo.exe", "Readme.txt"});
        installFirst(run);
        run.startFrom(kInstallDir + "Setup.exe", SetupMode::Uninstall);
        // Stands for Windows keeping the file of a running program in use, so the uninstall cannot
        // delete it itself. It must follow the install that writes the file.
        run.world.platform.lockFile(kInstallDir + "Setup.exe");
        if (!scriptWritable) run.world.platform.failWritesTo("c:\\uninstall.bat");

        const int code = run.start();

        if (scriptWritable) {
            // The script counts as done once it is written and started. With no script the
            // removals are queued for the restart, and the exit code tells the caller that one is
            // needed.
            EXPECT_EQ(code, exit_code::kDone);
            EXPECT_EQ(run.world.platform.callsStartingWith("start").size(), 1u);
            EXPECT_TRUE(run.log.has("File written: c:\\uninstall.bat"));
        } else {
            EXPECT_EQ(code, exit_code::kDoneAfterRestart);
            EXPECT_EQ(run.world.platform.callsStartingWith("remove at restart").size(), 2u);
        }
    }
}

TEST(QuietRun, NeverStartsTheInstalledProgram) {
    SetupRun run;
    run.world.addPackage("1", {"Demo.exe"});
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    EXPECT_EQ(run.start(), exit_code::kDone);
    // startFrom has cleared the calls of loading, so both searches cover the install alone.
    EXPECT_TRUE(run.world.platform.callsStartingWith("open").empty());
    EXPECT_TRUE(run.world.platform.callsStartingWith("start").empty());
}

// What the window would show, and every file written or deleted, in order.
TEST(QuietRun, LogsEachStep) {
    SetupRun run;
    run.world.addPackage("2", {"Demo.exe", "Readme.txt"});
    run.world.platform.failWithCode(kPackageDir + "Readme.txt", kAccessDenied);
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Install);
    // A copy, because start appends to the same log and the load's line is to be checked by
    // itself.
    const std::vector<std::string> loaded = run.log.lines;
    run.session.start(run.world.settings, run.view());

    EXPECT_EQ(loaded, std::vector<std::string>{"Path box: " + kInstallDir});
    // The order matters: the shortcut, then the program and its manifest, then the entries, each
    // named in the path box before its file is written. The failed Readme.txt does not stop the
    // run but turns the last text into "incomplete" and adds the message.
    const std::vector<std::string> expected = {
        "Shortcut written: " + kDesktop + "\\Demo.lnk",
        "File written: " + kInstallDir + "Setup.exe",
        "File written: " + kInstallDir + "Setup.ini",
        "Path box: Demo.exe",
        "File written: " + kInstallDir + "Demo.exe",
        "Path box: Readme.txt",
        "Path box: Installation incomplete !",
        "Message: These files could not be copied:\nReadme.txt: text of error 5",
    };
    // Keeps only the log lines that are expected, in log order. Other lines may come between them,
    // but a missing, repeated or misplaced one makes the lists differ.
    std::vector<std::string> seen;
    for (const std::string& line : run.log.lines)
        if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(run.view().ending().exitCode(), exit_code::kFailed);
}

TEST(QuietRun, LogsEachFileDeleted) {
    SetupRun run;
    run.world.addPackage("1", {"Demo.exe"});
    installFirst(run);
    run.startFrom(kSetupDir + "Setup.exe", SetupMode::Uninstall);
    EXPECT_EQ(run.start(), exit_code::kDone);
    // Each line is looked up by itself, so the order is not checked. The last one is wrapped in
    // std::string because the list's type can be deduced only if all its elements have the same
    // type.
    for (const std::string& line :
         {"File deleted: " + kDesktop + "\\Demo.lnk", "File deleted: " + kInstallDir + "Demo.exe",
          "File deleted: " + kInstallDir + "Setup.exe", "Folder removed: " + kInstallDir,
          std::string("Path box: Uninstallation Completed !")})
        EXPECT_TRUE(run.log.has(line)) << line;
}

// Passive, the window shows everything but the messages, which go to the log.
TEST(PassiveRun, MessagesGoToTheLogOnlyAndTheWindowCloses) {
    SetupRun run(Attendance::Passive);
    run.world.addPackage("1", {"Demo.exe"});
    // The mode is set on the view by hand, as startFrom is not used here. Nothing has been
    // installed, so the uninstall is sure to have a message to give.
    run.world.view.mode = SetupMode::Uninstall;
    run.session.load(run.world.settings, run.world.view);
    run.session.start(run.world.settings, run.world.view);
    EXPECT_TRUE(run.world.view.messages.empty());
    EXPECT_TRUE(run.log.has("Message: Program is not installed !"));
    // The message would otherwise hold the window open for a click; a passive run has to close it
    // without one.
    EXPECT_TRUE(run.world.view.closed);
    EXPECT_EQ(run.world.view.ending().exitCode(), exit_code::kNotInstalled);
}

}  // namespace
}  // namespace setup

namespace setup {
namespace {

// The shell folders of all users, over the fake's files and links.
class AllUsersFolders final : public Shell {
public:
    explicit AllUsersFolders(FakePlatform& platform) : platform_(platform) {}
    // Answers by the value's name alone and ignores the two arguments before it. An unknown name
    // gives an empty string.
    std::string readRegistryString(const std::string&, const std::string&, const std::string& name) override {
        if (name == "Desktop") return "C:\\Users\\Public\\Desktop";
        if (name == "Start Menu") return kCommonStartMenu;
        if (name == "Programs") return kCommonStartMenu + "\\Programs";
        if (name == "StartUp") return kCommonStartMenu + "\\Programs\\Startup";
        return "";
    }
    std::unique_ptr<ShellLink> createShellLink(const std::string& target, const std::string& folder) override {
        // Links go into the same fake as all other files, so hasFile sees the shortcuts of both
        // scopes.
        return platform_.createShellLink(target, folder);
    }
    std::optional<std::string> linkTarget(const std::string& linkPath) override {
        return platform_.linkTarget(linkPath);
    }
    static inline const std::string kCommonStartMenu = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu";
    // The five links an install of Demo makes in these folders. They have to agree with the
    // answers of readRegistryString.
    static std::vector<std::string> linkPaths() {
        return {"C:\\Users\\Public\\Desktop\\Demo.lnk", kCommonStartMenu + "\\Demo.lnk",
                kCommonStartMenu + "\\Programs\\Demo\\Demo.lnk", kCommonStartMenu + "\\Programs\\Startup\\Demo.lnk",
                kCommonStartMenu + "\\Programs\\Demo\\Uninstall.lnk"};
    }

private:
    // Not owned: the platform has to outlive this object.
    FakePlatform& platform_;
};

// Installed for all users, the program is uninstalled by a plain /uninstall
// (the Installed-apps entry's): its shortcuts go from both scopes.
TEST(ShortcutScopes, AnUninstallRemovesTheShortcutsOfTheOtherScopeToo) {
    for (bool otherScopeGiven : {true, false}) {
        SCOPED_TRACE(otherScopeGiven ? "other scope given" : "none");
        SetupWorld world;
        AllUsersFolders allUsers(world.platform);
        world.platform.addFolder("C:\\Users\\Public\\Desktop");
        world.platform.addFolder(AllUsersFolders::kCommonStartMenu + "\\Programs\\Startup");
        world.addPackage("1", {"Demo.exe"});
        world.reload();
        // Only the third role, the shell, is replaced; the other six stay with the platform, so
        // just the shortcuts move to the all-users folders.
        install(world.settings, world.view, {world.platform, world.platform, allUsers, world.platform, world.platform,
                                             world.platform, world.platform});
        // Makes sure that the links are in the all-users scope and not in the platform's own.
        // Otherwise their absence after the uninstall would prove nothing.
        for (const std::string& link : AllUsersFolders::linkPaths()) ASSERT_TRUE(world.platform.hasFile(link)) << link;
        for (const std::string& link : demoLinkPaths()) ASSERT_FALSE(world.platform.hasFile(link)) << link;

        world.reload();
        UninstallRoles roles(world.platform);
        // A plain pointer to a local object, which lives until the end of this pass. Without it
        // the roles know just the platform's own folders.
        if (otherScopeGiven) roles.otherShortcutScope = &allUsers;
        uninstall(world.settings, world.view, roles);

        // With the other scope given the links must be gone; without it they must still be there,
        // which shows that the pointer is what makes the difference.
        for (const std::string& link : AllUsersFolders::linkPaths())
            EXPECT_EQ(world.platform.hasFile(link), !otherScopeGiven) << link;
        EXPECT_EQ(world.platform.hasFolder(AllUsersFolders::kCommonStartMenu + "\\Programs\\Demo"), !otherScopeGiven);
        // Expected in both passes: shortcuts left in a scope that was not given do not make the
        // uninstall incomplete.
        EXPECT_EQ(world.view.path, "Uninstallation Completed !");
    }
}

}  // namespace
}  // namespace setup
