// A file another program holds open (sharing it for reading only) for a
// moment: the Win32 platform's copy onto it and deletion of it wait until it
// is let go; one held for longer than the wait is listed by install and
// uninstall with Windows' own reason.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "com_apartment.h"
#include "kernel_handle.h"
#include "procedures.h"
#include "recording_view.h"
#include "shortcut_plan.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::KernelHandle;
using setup::RecordingView;
using setup::SetupSettings;
using setup_test::readBytes;
using setup_test::writeBytes;

namespace {

const char* const kProgramName = "Demo Busy Test";
const char* const kInstallDir = "C:\\Program Files\\Demo Busy Test\\";

// True while some other program holds the file so that it cannot be written.
bool isHeld(const std::string& path) {
    // The probe shares every kind of access, so its own share mode is not what refuses it;
    // OPEN_EXISTING leaves the file's bytes as they are.
    KernelHandle probe(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A missing file or a denied access also fails to open but gives another error code, so
    // neither counts as held.
    return !probe.valid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

class BusyFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(apartment.initialised());
        startFolder = platform.currentDirectory();
        ASSERT_TRUE(platform.forceFolders(package / kProgramName));
        writeBytes(package / "Setup.exe", "the setup program");
        writeBytes(package / "Setup.ini", std::string("Busy Test\r\n") + kProgramName + "\r\n" + kInstallDir +
                                              "\r\n1\r\nheld.txt\r\n");
        writeBytes(package / kProgramName + "\\held.txt", "new");
    }
    void TearDown() override {
        // The helper's exit closes the file; until then held.txt could not be deleted with the
        // install folder. A test that started no helper has no valid holder and skips the wait.
        if (holder.valid()) WaitForSingleObject(holder.get(), 30000);
        // load() leaves the package folder as the current directory, and Windows will not remove a
        // folder while a process has it as its current one.
        platform.setCurrentDirectory(startFolder);
        SetupSettings names;
        names.ProgramName = kProgramName;
        setup::removeShortcuts(names, platform, platform, platform);
        setup_test::removeAll(kInstallDir);
    }

    // Starts the helper holding the file for the time given, and returns once
    // it does.
    void holdFor(const std::string& path, unsigned milliseconds) {
        const std::string helper = setup_test::besideThisProgram("file_holder_helper.exe");
        // Both paths are quoted because the install path contains spaces: unquoted, it would split
        // into several arguments and the helper would exit with 1.
        std::string commandLine = "\"" + helper + "\" \"" + path + "\" " + std::to_string(milliseconds);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessA(helper.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &started))
            << helper;
        // Kept in the fixture rather than in a local, so that TearDown can wait for the process to
        // end.
        holder = KernelHandle(started.hProcess);
        KernelHandle thread(started.hThread);
        // CreateProcess can return before the helper has opened the file, so without this poll a
        // test could act on a file not yet held.
        ASSERT_TRUE(setup_test::waitFor([&] { return isHeld(path); }, std::chrono::seconds(20))) << path;
    }

    // The current directory is set first because loadSettings is given no folder. The function
    // returns void, as the ASSERT macros require.
    void load(SetupSettings& settings, RecordingView& view, setup::SetupMode mode) {
        ASSERT_TRUE(platform.setCurrentDirectory(package.path()));
        view.mode = mode;
        setup::loadSettings(settings, view, platform);
        ASSERT_TRUE(settings.loaded);
    }

    void installPackage() {
        SetupSettings settings;
        RecordingView view;
        load(settings, view, setup::SetupMode::Install);
        setup::install(settings, view, platform);
        ASSERT_EQ(view.path, "Installation Completed !");
    }

    std::string held() const { return std::string(kInstallDir) + "held.txt"; }

    // Declared before platform, so it is constructed first and destroyed last.
    setup::ComApartment apartment;
    setup::Win32Platform platform;
    setup_test::TestFolder package{"busy"};
    KernelHandle holder;
    std::string startFolder;
};

TEST_F(BusyFileTest, FileHeldForHalfASecondIsReplacedAfterTheWait) {
    installPackage();
    // The installed file already reads "new", so different bytes are needed to show that the move
    // replaced it.
    writeBytes(held(), "old");
    const std::string copy = std::string(kInstallDir) + "new.tmp";
    // Made before the hold starts, so the 500 ms fall on moveOver and not on the copying.
    const setup::MadeCopy made = platform.copyToNewFile(package / kProgramName + "\\held.txt", package.path(), copy);
    ASSERT_TRUE(made.result);
    holdFor(held(), 500);
    EXPECT_TRUE(made.copy->moveOver(held()));
    EXPECT_EQ(readBytes(held()), "new");
}

TEST_F(BusyFileTest, FileHeldForHalfASecondIsDeletedAfterTheWait) {
    installPackage();
    holdFor(held(), 500);
    EXPECT_TRUE(platform.deleteFile(held()));
    EXPECT_FALSE(setup_test::pathExists(held()));
}

struct LongHoldCase {
    setup::SetupMode mode;
    const char* incomplete;
    const char* heading;
    const char* afterList;  // the line under the names, or "" for none
};

class LongHoldTest : public BusyFileTest, public ::testing::WithParamInterface<LongHoldCase> {};

TEST_P(LongHoldTest, FileHeldForFiveSecondsIsListedWithWindowsReason) {
    const LongHoldCase& c = GetParam();
    installPackage();
    writeBytes(held(), "old");
    // Ten times the hold of the tests above: those need the platform's wait to outlast 500 ms,
    // this one needs it to give up while the 5000 ms are still running.
    holdFor(held(), 5000);
    SetupSettings settings;
    RecordingView view;
    load(settings, view, c.mode);
    if (c.mode == setup::SetupMode::Install)
        setup::install(settings, view, platform);
    else
        setup::uninstall(settings, view, platform);
    EXPECT_EQ(view.path, c.incomplete);
    // Exactly one message is expected: for Install, the heading, a line break, "held.txt: " and
    // the system's text, with nothing after it.
    EXPECT_EQ(view.messages, std::vector<std::string>{std::string(c.heading) + "\nheld.txt: " +
                                                      platform.errorText(ERROR_SHARING_VIOLATION) + c.afterList});
    EXPECT_EQ(readBytes(held()), "old");  // neither overwritten nor deleted
}

INSTANTIATE_TEST_SUITE_P(
    Procedures, LongHoldTest,
    ::testing::Values(
        LongHoldCase{setup::SetupMode::Install, "Installation incomplete !", "These files could not be copied:", ""},
        LongHoldCase{setup::SetupMode::Uninstall, "Uninstallation incomplete !", "These files could not be removed:",
                     "\nSetup.exe and Setup.ini stay in the install folder: run Uninstall again once these files "
                     "are free."}));

}  // namespace
