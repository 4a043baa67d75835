// Every platform call of a procedure made to fail in turn, one per run, by its
// index in the run: whatever fails, nothing crashes, only the one error type
// leaves the procedure, "Completed !" is shown only when every copy or removal
// it needed worked, and nothing outside the install folder, the shortcut
// folders and the removal script is written or deleted.
#include <gtest/gtest.h>

#include "installed_app_entry.h"
#include "procedures.h"
#include "setup_error.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

const std::vector<std::string> kEntries = {"Demo.exe", "Demo.dll", "Readme.txt"};
const char* const kLeftovers[] = {"Setup.exe", "Setup.ini", "Program.ini", "License.ini"};

// A read-only package (as from a CD), so that clearing the attribute is part
// of every copy and deletion the sweep goes through.
void readOnlyPackage(SetupWorld& world) {
    world.addPackage("3", kEntries);
    for (const std::string& file : world.platform.filesUnder(kSetupDir)) world.platform.setReadOnly(file);
    world.reload();
}

void installed(SetupWorld& world) {
    readOnlyPackage(world);
    install(world.settings, world.view, world.platform);
    ASSERT_EQ(world.view.path, "Installation Completed !");
    for (const std::string& file : world.platform.filesUnder(kInstallDir)) world.platform.setReadOnly(file);
    world.platform.addFile(kInstallDir + "License.ini", "a leftover");
}

void installedRunFromThere(SetupWorld& world) {
    installed(world);
    world.runFromInstallFolder();
}

void installedRunFromThePackage(SetupWorld& world) {
    installed(world);
    world.reload();
}

void uninstalledFromInside(SetupWorld& world) {
    installedRunFromThere(world);
    uninstall(world.settings, world.view, world.platform);
    ASSERT_EQ(world.view.path, "Uninstallation Completed !");
    world.view.mode = SetupMode::Uninstall;
}

void finishedInstall(SetupWorld& world) {
    readOnlyPackage(world);
    install(world.settings, world.view, world.platform);
    ASSERT_EQ(world.view.path, "Installation Completed !");
}

void runInstall(SetupWorld& world) { install(world.settings, world.view, world.platform); }
void runUninstall(SetupWorld& world) { uninstall(world.settings, world.view, world.platform); }
void runFinish(SetupWorld& world) { finishAction(world.settings, world.view, world.platform); }

void expectCompletedInstallHasEveryFile(SetupWorld& world) {
    if (world.view.path != "Installation Completed !") return;
    std::vector<std::pair<std::string, std::string>> expected = {{"Setup.exe", kSetupDir + "Setup.exe"},
                                                                 {"Setup.ini", kSetupDir + "Setup.ini"}};
    for (const std::string& entry : kEntries) expected.emplace_back(entry, kPackageDir + entry);
    for (const auto& [name, source] : expected) {
        const std::string target = kInstallDir + name;
        // From the installed copy the source of each file is the file itself.
        const std::string from = world.settings.SourceDir == kInstallDir ? target : source;
        EXPECT_TRUE(world.platform.hasFile(target)) << name << " missing";
        EXPECT_EQ(world.platform.fileContent(target), world.platform.fileContent(from)) << name;
    }
    EXPECT_TRUE(world.platform.installedAppEntry(installedAppKey(world.settings, world.platform))) << "not listed";
    if (world.settings.SourceDir == kInstallDir) return;  // nothing was copied
    for (const auto& entry : expected) EXPECT_FALSE(world.platform.isReadOnly(kInstallDir + entry.first));
}

void expectCompletedUninstallLeftOnlyTheRunningProgram(SetupWorld& world) {
    if (world.view.path != "Uninstallation Completed !") return;
    std::vector<std::string> names(kEntries);
    names.insert(names.end(), std::begin(kLeftovers), std::end(kLeftovers));
    for (const std::string& name : names) {
        const std::string path = kInstallDir + name;
        if (world.platform.keyOf(path) == world.platform.keyOf(world.platform.programFilePath())) continue;
        EXPECT_FALSE(world.platform.hasFile(path)) << name << " left behind";
    }
    EXPECT_FALSE(world.platform.installedAppEntry(installedAppKey(world.settings, world.platform))) << "still listed";
}

// The program ends only with a way out for its folder: the script started,
// or, where it could not be made, the program file and the folder left to the
// next restart and the user told.
void expectTerminationOnlyWithAWayOut(SetupWorld& world) {
    if (!world.view.terminated) return;
    if (world.platform.callsStartingWith("remove at restart").empty()) {
        EXPECT_TRUE(world.platform.hasFile("c:\\uninstall.bat"));
        EXPECT_EQ(world.platform.callsStartingWith("start c:\\uninstall.bat").size(), 1u);
        return;
    }
    EXPECT_TRUE(world.platform.callsStartingWith("start").empty());
    EXPECT_EQ(world.view.messages.size(), 1u);
    world.platform.restart();
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
}

void nothingMoreToCheck(SetupWorld&) {}

struct SweepCase {
    const char* name;
    void (*arrange)(SetupWorld&);
    void (*run)(SetupWorld&);
    void (*expectHonestOutcome)(SetupWorld&);
};

const SweepCase kSweepCases[] = {
    {"InstallFromTheReadOnlyPackage", readOnlyPackage, runInstall, expectCompletedInstallHasEveryFile},
    {"InstallFromTheInstalledCopy", installedRunFromThere, runInstall, expectCompletedInstallHasEveryFile},
    {"InstallOverReadOnlyTargets", installedRunFromThePackage, runInstall, expectCompletedInstallHasEveryFile},
    {"UninstallFromTheInstalledCopy", installedRunFromThere, runUninstall,
     expectCompletedUninstallLeftOnlyTheRunningProgram},
    {"UninstallFromThePackage", installedRunFromThePackage, runUninstall,
     expectCompletedUninstallLeftOnlyTheRunningProgram},
    {"FinishAfterUninstall", uninstalledFromInside, runFinish, expectTerminationOnlyWithAWayOut},
    {"FinishAfterInstall", finishedInstall, runFinish, nothingMoreToCheck},
};

// Where a procedure may write and delete: the install folder, the shortcut
// folders and the removal script.
bool mayChange(const FakePlatform& platform, const std::string& key) {
    if (key == platform.keyOf("c:\\uninstall.bat")) return true;
    for (const std::string& folder : {kInstallDir, kDesktop, kStartMenu, kQuickLaunch}) {
        const std::string prefix = platform.keyOf(folder);
        if (key == prefix || key.rfind(prefix + "\\", 0) == 0) return true;
    }
    return false;
}

void expectNothingChangedOutside(const FakePlatform& platform, const FakePlatform::Snapshot& before) {
    const FakePlatform::Snapshot after = platform.snapshot();
    for (const auto& [key, content] : before.files) {
        if (mayChange(platform, key)) continue;
        auto it = after.files.find(key);
        if (it == after.files.end()) {
            ADD_FAILURE() << key << " deleted";
        } else {
            EXPECT_EQ(it->second, content) << key << " changed";
        }
    }
    for (const auto& entry : after.files)
        if (!mayChange(platform, entry.first) && !before.files.count(entry.first))
            ADD_FAILURE() << entry.first << " written";
    for (const std::string& folder : before.folders)
        if (!mayChange(platform, folder) && !after.folders.count(folder)) ADD_FAILURE() << folder << " removed";
    for (const std::string& folder : after.folders)
        if (!mayChange(platform, folder) && !before.folders.count(folder)) ADD_FAILURE() << folder << " made";
}

// The window's error handler takes SetupError; anything else is a fault.
void runAsTheWindowDoes(const SweepCase& c, SetupWorld& world) {
    try {
        c.run(world);
    } catch (const SetupError&) {
    } catch (const std::exception& other) {
        ADD_FAILURE() << "escaped: " << other.what();
    } catch (...) {
        ADD_FAILURE() << "escaped: something that is no exception";
    }
}

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryCallFailingInTurnLeavesAnHonestOutcome) {
    const SweepCase& c = GetParam();
    int calls = 0;
    {
        SetupWorld world;
        c.arrange(world);
        world.platform.failCall(0);
        runAsTheWindowDoes(c, world);
        calls = world.platform.failableCalls();
    }
    ASSERT_GT(calls, 0);

    for (int index = 1; index <= calls; ++index) {
        SCOPED_TRACE("call " + std::to_string(index) + " of " + std::to_string(calls) + " fails");
        SetupWorld world;
        c.arrange(world);
        const FakePlatform::Snapshot before = world.platform.snapshot();
        world.platform.failCall(index);
        runAsTheWindowDoes(c, world);
        world.platform.failCall(0);  // the checks' own calls do not fail
        expectNothingChangedOutside(world.platform, before);
        c.expectHonestOutcome(world);
        if (::testing::Test::HasFailure()) return;  // the first failing index tells enough
    }
}

INSTANTIATE_TEST_SUITE_P(Procedures, FaultSweep, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace setup
