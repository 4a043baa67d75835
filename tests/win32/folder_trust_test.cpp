// Who may change a folder, judged from its security descriptor: a table of
// descriptors written as SDDL, and the held levels over the real (Wine) file
// system.
#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "folder_trust.h"
#include "test_folder.h"
#include "win32_platform.h"

namespace {

// The account the program runs as, in these cases.
const char* const kRunningAccount = "S-1-5-21-1-2-3-1001";
const char* const kTrustedInstaller = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

struct LocalFreeDeleter {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};

using setup::FolderPlace;

struct TrustCase {
    const char* name;
    std::string sddl;
    bool trusted;
    FolderPlace place = FolderPlace::BelowRoot;
};

const std::string TI = kTrustedInstaller;
const std::string Me = kRunningAccount;

// C:\\ as Windows sets it up: Authenticated Users may create folders in the
// root itself and, inherit-only, modify what is made below; Users may
// create folders there, and write files only in the folders below.
const std::string kWindowsDriveC =
    "O:SYD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)(A;CI;0x4;;;BU)(A;CIIO;0x2;;;BU)"
    "(A;OICIIO;SDGXGWGR;;;AU)(A;;0x4;;;AU)";

const TrustCase kCases[] = {
    // Accepted: what the program itself makes, Program Files as Windows sets
    // it, the running account's own folder.
    {"OwnProtectedList", "O:BAD:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)", true},
    {"ProgramFiles",
     "O:" + TI + "D:P(A;;FA;;;" + TI + ")(A;CIIO;GA;;;" + TI +
         ")(A;;0x1301bf;;;SY)(A;OICIIO;GA;;;SY)(A;;0x1301bf;;;BA)(A;OICIIO;GA;;;BA)(A;;0x1200a9;;;BU)"
         "(A;OICIIO;GXGR;;;BU)(A;OICIIO;GA;;;CO)(A;;0x1200a9;;;AC)",
     true},
    {"OwnedBySystem", "O:SYD:(A;;FA;;;SY)(A;;FR;;;WD)", true},
    {"OwnedByTheRunningAccount", "O:" + Me + "D:(A;;FA;;;" + Me + ")(A;;0x1200a9;;;BU)", true},
    // Inherit-only entries reach only what is made inside; denials take away.
    {"InheritOnlyModifyForUsers", "O:BAD:(A;;FA;;;BA)(A;OICIIO;0x1301bf;;;AU)", true},
    {"ADenialForEveryone", "O:BAD:(A;;FA;;;BA)(D;;FA;;;WD)", true},
    {"ReadAndAttributesForEveryone", "O:BAD:(A;;FA;;;BA)(A;;FRFX;;;WD)", true},
    // Refused: another owner, or a right that changes the folder for anyone else.
    {"OwnedByAnotherUser", "O:S-1-5-21-1-2-3-1002D:(A;;FA;;;BA)", false},
    {"OwnedByUsers", "O:BUD:(A;;FA;;;BA)", false},
    {"AFolderAUserMadeUnderTheRoot", "O:BAD:(A;ID;FA;;;BA)(A;OICIID;0x1301bf;;;AU)", false},
    {"EveryoneWritesFiles", "O:BAD:(A;;FA;;;BA)(A;;0x2;;;WD)", false},
    {"UsersAddFolders", "O:BAD:(A;;FA;;;BA)(A;;0x4;;;BU)", false},
    {"EveryoneDeletesIt", "O:BAD:(A;;FA;;;BA)(A;;SD;;;WD)", false},
    {"EveryoneDeletesChildren", "O:BAD:(A;;FA;;;BA)(A;;0x40;;;WD)", false},
    {"EveryoneChangesTheList", "O:BAD:(A;;FA;;;BA)(A;;WD;;;WD)", false},
    {"EveryoneTakesOwnership", "O:BAD:(A;;FA;;;BA)(A;;WO;;;WD)", false},
    {"GenericWriteForUsers", "O:BAD:(A;;FA;;;BA)(A;;GW;;;BU)", false},
    {"GenericAllForAnotherUser", "O:BAD:(A;;FA;;;BA)(A;;GA;;;S-1-5-21-1-2-3-1002)", false},
    {"InheritedToThisFolderToo", "O:BAD:(A;;FA;;;BA)(A;OICI;FA;;;WD)", false},
    {"NoAccessListGiven", "O:BA", false},
    {"NoOwner", "D:(A;;FA;;;BA)", false},
    // A drive root: others may add files and folders (and write attributes),
    // never delete, rename or take over what is there.
    {"WindowsDriveCRoot", kWindowsDriveC, true, FolderPlace::DriveRoot},
    {"WindowsDriveCRulesBelowTheRoot", kWindowsDriveC, false},
    {"RootEveryoneAddsAndWritesAttributes", "O:SYD:(A;;FA;;;SY)(A;;0x1201bf;;;WD)", true, FolderPlace::DriveRoot},
    {"RootEveryoneFullControl", "O:SYD:(A;OICI;FA;;;SY)(A;OICI;FA;;;WD)", false, FolderPlace::DriveRoot},
    {"RootEveryoneDeletesChildren", "O:SYD:(A;;FA;;;SY)(A;;0x40;;;WD)", false, FolderPlace::DriveRoot},
    {"RootEveryoneDeletesIt", "O:SYD:(A;;FA;;;SY)(A;;SD;;;WD)", false, FolderPlace::DriveRoot},
    {"RootEveryoneChangesTheList", "O:SYD:(A;;FA;;;SY)(A;;WD;;;WD)", false, FolderPlace::DriveRoot},
    {"RootEveryoneTakesOwnership", "O:SYD:(A;;FA;;;SY)(A;;WO;;;WD)", false, FolderPlace::DriveRoot},
    {"RootGenericWriteForUsers", "O:SYD:(A;;FA;;;SY)(A;;GW;;;BU)", false, FolderPlace::DriveRoot},
    {"RootGenericAllForAnotherUser", "O:SYD:(A;;FA;;;SY)(A;;GA;;;S-1-5-21-1-2-3-1002)", false, FolderPlace::DriveRoot},
    {"RootOwnedByAPlainUser", "O:S-1-5-21-1-2-3-1002D:(A;;FA;;;SY)(A;;0x1200a9;;;BU)", false, FolderPlace::DriveRoot},
    {"RootWithoutAccessList", "O:SY", false, FolderPlace::DriveRoot},
    // What Wine reads back for a prefix's drive_c (mode 755, the running
    // account's) and for a drive whose folder is mode 777.
    {"WineDriveCRoot", "O:" + Me + "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + Me + ")(A;OICI;0x1200a9;;;WD)", true,
     FolderPlace::DriveRoot},
    {"WineMode777Root", "O:" + Me + "D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + Me + ")(A;OICI;0x1301ff;;;WD)", false,
     FolderPlace::DriveRoot},
};

class FolderTrust : public ::testing::TestWithParam<TrustCase> {};

TEST_P(FolderTrust, OnlyTrustedAccountsMayChangeIt) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(GetParam().sddl.c_str(), SDDL_REVISION_1,
                                                                     &descriptor, nullptr))
        << GetParam().sddl << ": " << GetLastError();
    const std::unique_ptr<void, LocalFreeDeleter> ownedDescriptor(descriptor);
    PSID account = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidA(kRunningAccount, &account));
    const std::unique_ptr<void, LocalFreeDeleter> ownedAccount(account);
    EXPECT_EQ(setup::onlyTrustedCanChange(descriptor, account, GetParam().place), GetParam().trusted)
        << GetParam().sddl;
}

INSTANTIATE_TEST_SUITE_P(Descriptors, FolderTrust, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A null access list grants everyone everything (Wine's SDDL reader does not
// take "NO_ACCESS_CONTROL", so it is built here).
TEST(FolderTrustAlone, ANullAccessListIsRefused) {
    SECURITY_DESCRIPTOR descriptor{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
    PSID administrators = nullptr;
    ASSERT_TRUE(ConvertStringSidToSidA("S-1-5-32-544", &administrators));
    const std::unique_ptr<void, LocalFreeDeleter> owned(administrators);
    ASSERT_TRUE(SetSecurityDescriptorOwner(&descriptor, administrators, FALSE));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE));
    EXPECT_FALSE(setup::onlyTrustedCanChange(&descriptor, nullptr));
}

// --- the levels held over the real file system

std::string withoutSlash(std::string path) {
    if (!path.empty() && path.back() == '\\') path.pop_back();
    return path;
}

// A folder the program makes passes, and while held it can be neither
// renamed nor removed; once let go, it can.
TEST(HeldFolderLevels, AMadeFolderPassesAndCannotBeRenamedOrRemovedWhileHeld) {
    setup_test::TestFolder folder{"held"};
    setup::Win32Platform platform;
    const std::string made = folder / "Apps\\Demo";
    ASSERT_TRUE(platform.forceFolders(made));
    {
        const std::unique_ptr<setup::HeldFolders> held = platform.holdFolderLevels(made + "\\");
        EXPECT_EQ(held->finding(), setup::LevelFinding::Fine) << held->findingLevel();
        EXPECT_FALSE(MoveFileA(made.c_str(), (folder / "Moved").c_str()));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(MoveFileA((folder / "Apps").c_str(), (folder / "Moved").c_str()));
        // Files are still written and deleted inside as usual.
        const setup::MadeCopy copy = platform.copyToNewFile(platform.programFilePath(), "", made + "\\x.tmp");
        ASSERT_TRUE(copy.result);
        EXPECT_TRUE(copy.copy->moveOver(made + "\\x.exe"));
        EXPECT_TRUE(platform.deleteFile(made + "\\x.exe"));
        held->releaseDeepest();
        EXPECT_TRUE(platform.removeFolder(made));
    }
    EXPECT_TRUE(MoveFileA((folder / "Apps").c_str(), (folder / "Moved").c_str()));
}

// The walk stops at the first level that does not exist, and a file where a
// folder should be is left for making the folder to report.
TEST(HeldFolderLevels, MissingLevelsAndAFileOnTheWayAreNoFinding) {
    setup_test::TestFolder folder{"held"};
    setup::Win32Platform platform;
    EXPECT_EQ(platform.holdFolderLevels(folder / "none\\deeper\\")->finding(), setup::LevelFinding::Fine);
    setup_test::writeBytes(folder / "file", "x");
    EXPECT_EQ(platform.holdFolderLevels(folder / "file\\deeper\\")->finding(), setup::LevelFinding::Fine);
}

// The missing levels are made one at a time and held: while held, the new
// folders can be neither renamed nor removed. A level that is there by the
// time it is to be made (another program made it, or a file lies there) is
// not taken for made: the make fails with Windows' code and goes no deeper.
TEST(HeldFolderLevels, MissingLevelsAreMadeAndHeldOnlyWhenMadeHere) {
    setup_test::TestFolder folder{"held"};
    setup::Win32Platform platform;
    {
        const std::unique_ptr<setup::HeldFolders> held = platform.holdFolderLevels(folder / "New\\Deep\\");
        const setup::FileResult made = held->makeMissingLevels();
        EXPECT_TRUE(made) << made.errorCode();
        EXPECT_EQ(held->finding(), setup::LevelFinding::Fine) << held->findingLevel();
        EXPECT_TRUE(platform.folderExists(folder / "New\\Deep"));
        EXPECT_FALSE(MoveFileA((folder / "New\\Deep").c_str(), (folder / "Moved").c_str()));
        EXPECT_FALSE(MoveFileA((folder / "New").c_str(), (folder / "Moved").c_str()));
    }
    EXPECT_TRUE(MoveFileA((folder / "New").c_str(), (folder / "Moved").c_str()));

    for (const char* inTheWay : {"folder", "file"}) {
        SCOPED_TRACE(inTheWay);
        const std::string level = folder / "Other";
        const std::unique_ptr<setup::HeldFolders> held = platform.holdFolderLevels(level + "\\Deep\\");
        ASSERT_EQ(held->finding(), setup::LevelFinding::Fine);
        if (std::string(inTheWay) == "folder")
            ASSERT_TRUE(CreateDirectoryA(level.c_str(), nullptr));
        else
            setup_test::writeBytes(level, "x");
        EXPECT_EQ(held->makeMissingLevels().errorCode(), static_cast<setup::SystemErrorCode>(ERROR_ALREADY_EXISTS));
        EXPECT_FALSE(setup_test::pathExists(level + "\\Deep"));
        setup_test::removeAll(level);
    }
}

// The test folder's own levels, the drive root (drive_c, mode 755) among
// them, pass as Wine reports them: the running account owns them, nobody
// else may write.
TEST(HeldFolderLevels, TheTemporaryFolderPasses) {
    setup_test::TestFolder folder{"held"};
    setup::Win32Platform platform;
    const std::unique_ptr<setup::HeldFolders> held = platform.holdFolderLevels(withoutSlash(folder.path()));
    EXPECT_EQ(held->finding(), setup::LevelFinding::Fine) << held->findingLevel();
}

// A drive whose root every user may change (a Unix folder of mode 777 as a
// Wine drive, made by with-open-drive.sh): the walk stops at the root, before
// any level below it is held.
TEST(HeldFolderLevels, ADriveRootOthersCanChangeIsRefused) {
    const char* drive = std::getenv("SETUP_OPEN_DRIVE");
    if (drive == nullptr) GTEST_SKIP() << "no open drive prepared (run through with-open-drive.sh)";
    const std::string root = std::string(drive) + "\\";
    ASSERT_TRUE(CreateDirectoryA((root + "Games").c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    setup::Win32Platform platform;
    const std::unique_ptr<setup::HeldFolders> held = platform.holdFolderLevels(root + "Games\\");
    EXPECT_EQ(held->finding(), setup::LevelFinding::OthersCanChange);
    EXPECT_EQ(held->findingLevel(), root);
}

}  // namespace
