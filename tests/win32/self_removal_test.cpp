// The removal script for real: an installed setup program uninstalls from its
// own folder, starts the script and exits; the script then takes the program
// file, the folder and itself away.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "kernel_handle.h"
#include "removal_script.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::KernelHandle;

namespace {

const char* const kScript = "c:\\uninstall.bat";

// A stand-in for the system's pause program in the system folder and a decoy
// of the same name in the script's current folder (c:\\), which a bare name
// would find first; each records its calls (pause_stand_in.cpp).
class PauseStandIns {
public:
    void place() {
        const std::string standIn = setup_test::besideThisProgram("pause_stand_in.exe");
        ASSERT_FALSE(platform_.systemFolder().empty());
        for (const std::string& where : {systemPause(), decoyPause()}) {
            ASSERT_FALSE(setup_test::pathExists(where)) << where << " is there already";
            ASSERT_TRUE(CopyFileA(standIn.c_str(), where.c_str(), TRUE)) << standIn << " -> " << where;
            platform_.deleteFile(where + ".calls");
        }
    }
    void remove() {
        for (const std::string& where : {systemPause(), decoyPause()}) {
            platform_.deleteFile(where);
            platform_.deleteFile(where + ".calls");
        }
    }

    std::string systemPause() { return setup::pauseProgramIn(platform_.systemFolder()); }
    static std::string decoyPause() { return "c:\\timeout.exe"; }
    std::string callsOf(const std::string& where) {
        return setup_test::pathExists(where + ".calls") ? setup_test::readBytes(where + ".calls") : "";
    }

private:
    setup::Win32Platform platform_;
};

class SelfRemovalTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { pauses.place(); }
    void TearDown() override {
        pauses.remove();
        // Whatever is left when the wait ran out.
        setup_test::removeAll(installDir());
        platform.deleteFile(kScript);
    }

    std::string installDir() const { return std::string("C:\\Program Files\\") + GetParam() + "\\"; }

    std::string helperProgram() {
        std::string self = platform.programFilePath();
        return self.substr(0, self.find_last_of('\\') + 1) + "self_removal_helper.exe";
    }

    // Runs the program in its folder and waits for it to end; its exit code.
    DWORD runAndWait(const std::string& program, const std::string& folder) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        std::string commandLine = "\"" + program + "\"";
        if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                            &startup, &started))
            return GetLastError() + 1000;
        KernelHandle process(started.hProcess);
        KernelHandle thread(started.hThread);
        if (WaitForSingleObject(process.get(), 60000 * setup_test::timeScale()) != WAIT_OBJECT_0) {
            TerminateProcess(process.get(), 99);
            return 99;
        }
        DWORD code = 98;
        GetExitCodeProcess(process.get(), &code);
        return code;
    }

    setup::Win32Platform platform;
    PauseStandIns pauses;
};

TEST_P(SelfRemovalTest, TheProgramTheFolderAndTheScriptDisappear) {
    const std::string folder = installDir();
    ASSERT_FALSE(setup_test::pathExists(folder));
    ASSERT_TRUE(platform.forceFolders(folder));
    const std::string program = folder + "Setup.exe";
    ASSERT_TRUE(CopyFileA(helperProgram().c_str(), program.c_str(), TRUE)) << helperProgram();
    setup_test::writeBytes(folder + "Setup.ini", "Self removal\r\nSelf Removal Test\r\n" + folder +
                                                     "\r\n2\r\nDemo.exe\r\nhelp.txt\r\n");
    setup_test::writeBytes(folder + "Demo.exe", "the main program");
    setup_test::writeBytes(folder + "help.txt", "help");
    setup_test::writeBytes(folder + "License.ini", "a leftover");

    ASSERT_EQ(0u, runAndWait(program, folder));

    EXPECT_TRUE(setup_test::waitFor([&] {
        return !setup_test::pathExists(program) && !setup_test::pathExists(folder) &&
               !setup_test::pathExists(kScript);
    }, std::chrono::seconds(60)))
        << "program " << setup_test::pathExists(program) << ", folder " << setup_test::pathExists(folder)
        << ", script " << setup_test::pathExists(kScript);
    // The first try after the program has ended takes the file: the script
    // never paused (a pause is meant for a file that will not go).
    EXPECT_EQ(pauses.callsOf(pauses.systemPause()), "");
    EXPECT_EQ(pauses.callsOf(pauses.decoyPause()), "");
}

// "Setup.exe" in the folder (made here), held open by this test so that it
// cannot be deleted, and a fresh removal script for it; the holding handle
// (invalid when something failed).
KernelHandle holdProgramAndWriteScript(setup::Win32Platform& platform, const std::string& folder,
                                       const std::string& pauseProgram, int tries) {
    if (!platform.forceFolders(folder)) return {};
    const std::string program = folder + "Setup.exe";
    setup_test::writeBytes(program, "a program file held open");
    KernelHandle holder(CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    platform.deleteFile(kScript);
    platform.writeTextFile(
        kScript, setup::removalScriptLines({program, folder.substr(0, folder.size() - 1)}, pauseProgram, tries),
        /*createNew=*/true);
    return holder;
}

// A program file that can never go (held open by another program, here this
// test): the script gives up after its tries, still removes itself, and costs
// no more than its bound.
TEST(SelfRemovalBoundTest, TheScriptEndsWithinItsBoundWhenTheProgramFileCannotGo) {
    setup::Win32Platform platform;
    const std::string folder = "C:\\Program Files\\Self Removal Held\\";
    const std::string program = folder + "Setup.exe";
    KernelHandle holder = holdProgramAndWriteScript(platform, folder, setup::pauseProgramIn(platform.systemFolder()),
                                                    setup::kRemovalScriptTries);
    ASSERT_TRUE(holder.valid());

    const auto started = std::chrono::steady_clock::now();
    {
        // The script waits for the end of the platform object that started
        // it, as it waits for the setup program's end.
        setup::Win32Platform starter;
        starter.startHidden(kScript, "c:\\");
    }
    // About a minute of tries where the pause works; at most that, and a margin.
    const bool ended = setup_test::waitFor([&] { return !setup_test::pathExists(kScript); }, std::chrono::seconds(90));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("script with a held program file ended: %s, after %lld ms\n", ended ? "yes" : "no",
                static_cast<long long>(took.count()));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(setup_test::pathExists(program));  // never deleted, still held
    EXPECT_TRUE(setup_test::pathExists(folder));   // not empty, so not removed
    holder.close();
    setup_test::removeAll(folder);
    platform.deleteFile(kScript);
}

// The pauses between tries, through the stand-ins. With a program file that
// cannot go, the script pauses between its tries (one pause fewer than
// tries), only ever through the system folder's program, and then ends.
class SelfRemovalPauseTest : public ::testing::Test {
protected:
    void SetUp() override { pauses.place(); }
    void TearDown() override {
        pauses.remove();
        platform.deleteFile(kScript);
    }

    std::string systemPause() { return pauses.systemPause(); }
    static std::string decoyPause() { return PauseStandIns::decoyPause(); }
    std::string callsOf(const std::string& where) { return pauses.callsOf(where); }

    setup::Win32Platform platform;
    PauseStandIns pauses;
};

TEST_F(SelfRemovalPauseTest, PausesBetweenItsTriesThroughTheSystemFoldersProgramThenEnds) {
    const std::string folder = "C:\\Program Files\\Self Removal Paused\\";
    const std::string program = folder + "Setup.exe";
    KernelHandle holder = holdProgramAndWriteScript(platform, folder, systemPause(), /*tries=*/3);
    ASSERT_TRUE(holder.valid());
    {
        setup::Win32Platform starter;
        starter.startHidden(kScript, "c:\\");
    }
    const bool ended = setup_test::waitFor([&] { return !setup_test::pathExists(kScript); }, std::chrono::seconds(60));
    EXPECT_TRUE(ended);
    EXPECT_EQ(callsOf(systemPause()), "/t 1 /nobreak\n/t 1 /nobreak\n");
    EXPECT_EQ(callsOf(decoyPause()), "") << "the pause was found by its bare name";
    EXPECT_TRUE(setup_test::pathExists(program));  // never deleted, still held
    holder.close();
    setup_test::removeAll(folder);
}

// A folder name with "%" (doubled in the script) and one with a letter that
// the batch code page writes differently from the ANSI one.
INSTANTIATE_TEST_SUITE_P(Folders, SelfRemovalTest,
                         ::testing::Values("Self Removal Test", "Self Removal 100% & (more)",
                                           "Self Removal Caf\xe9"));

}  // namespace
