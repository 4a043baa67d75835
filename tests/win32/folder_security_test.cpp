// The access list of what the program creates outside Program Files, and the
// choice of where it applies. Wine does not keep a security descriptor given
// when a folder or file is created (it reads back an access list of its own
// making), so what is read back here is the descriptor the program builds and
// hands to CreateDirectory and CreateFile, not the one on disk.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "win32_folder_ownership.h"
#include "test_folder.h"

namespace {

std::vector<BYTE> wellKnown(WELL_KNOWN_SID_TYPE type) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    EXPECT_TRUE(CreateWellKnownSid(type, nullptr, sid.data(), &size));
    return sid;
}

TEST(ProtectedAccessTest, AdministratorsAndSystemFullUsersReadAndExecuteNothingInherited) {
    setup::ProtectedAccess access;
    ASSERT_TRUE(access.built());
    PSECURITY_DESCRIPTOR descriptor = access.descriptor();
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor));
    EXPECT_EQ(access.attributes()->lpSecurityDescriptor, descriptor);
    EXPECT_EQ(access.attributes()->nLength, sizeof(SECURITY_ATTRIBUTES));
    EXPECT_FALSE(access.attributes()->bInheritHandle);

    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(GetSecurityDescriptorControl(descriptor, &control, &revision));
    EXPECT_NE(control & SE_DACL_PROTECTED, 0) << "the drive root's entries would be inherited";

    BOOL present = FALSE, defaulted = TRUE;
    PACL list = nullptr;
    ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted));
    ASSERT_TRUE(present);
    ASSERT_NE(list, nullptr) << "a null list would grant everyone everything";
    EXPECT_FALSE(defaulted);
    ASSERT_TRUE(IsValidAcl(list));

    const struct {
        WELL_KNOWN_SID_TYPE sid;
        DWORD rights;
    } expected[] = {
        {WinBuiltinAdministratorsSid, FILE_ALL_ACCESS},
        {WinLocalSystemSid, FILE_ALL_ACCESS},
        {WinBuiltinUsersSid, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE},
    };
    ACL_SIZE_INFORMATION size{};
    ASSERT_TRUE(GetAclInformation(list, &size, sizeof size, AclSizeInformation));
    ASSERT_EQ(size.AceCount, std::size(expected));
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* entry = nullptr;
        ASSERT_TRUE(GetAce(list, i, &entry));
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        EXPECT_EQ(allowed->Header.AceType, ACCESS_ALLOWED_ACE_TYPE) << i;
        // Passed on to what is made inside; itself not inherited from anywhere.
        EXPECT_EQ(allowed->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE) << i;
        EXPECT_EQ(allowed->Mask, expected[i].rights) << i;
        std::vector<BYTE> sid = wellKnown(expected[i].sid);
        EXPECT_TRUE(EqualSid(const_cast<DWORD*>(&allowed->SidStart), sid.data())) << i;
    }
    // Read and execute for Users grants no change of any kind.
    const DWORD changes = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES | DELETE |
                          FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER;
    EXPECT_EQ(expected[2].rights & changes, 0u);
}

struct CoTaskMemDeleter {
    void operator()(wchar_t* text) const noexcept { CoTaskMemFree(text); }
};

// A known folder in the ANSI code page, as the program's paths are.
std::string knownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
    const std::unique_ptr<wchar_t, CoTaskMemDeleter> owned(path);
    if (FAILED(result)) return {};
    char ansi[MAX_PATH * 2] = {};
    WideCharToMultiByte(CP_ACP, 0, path, -1, ansi, sizeof ansi, nullptr, nullptr);
    return ansi;
}

std::string upperCase(std::string text) {
    CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

TEST(ProgramFilesTest, InsideKeepsTheInheritedRightsEverywhereElseIsProtected) {
    const std::string programFiles = knownFolder(FOLDERID_ProgramFiles);
    const std::string programFilesX86 = knownFolder(FOLDERID_ProgramFilesX86);
    ASSERT_FALSE(programFiles.empty());
    ASSERT_FALSE(programFilesX86.empty());
    const std::string drive = programFiles.substr(0, 3);
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {programFiles + "\\Demo", true},
        {programFiles + "\\Demo\\", true},
        {programFilesX86 + "\\Demo\\sub", true},
        {upperCase(programFiles) + "/Demo", true},
        {programFiles + "\\Demo. .", true},
        {programFiles + "\\Demo\\..\\Other", true},
        // The folders themselves are never made by the program.
        {programFiles, false},
        {programFiles + "\\", false},
        {programFiles + "x\\Demo", false},
        {programFiles + " Evil\\Demo", false},
        {programFiles + "\\..\\Apps\\Demo", false},
        {drive + "Apps\\Demo", false},
        {drive + "Demo", false},
        {"\\\\server\\share\\Demo", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setup::liesInProgramFiles(c.path), c.inside) << c.path;
        setup::CreationRights rights(c.path);
        EXPECT_TRUE(rights.available());
        if (c.inside) {
            EXPECT_EQ(rights.attributes(), nullptr) << c.path;
        } else {
            ASSERT_NE(rights.attributes(), nullptr) << c.path;
            SECURITY_DESCRIPTOR_CONTROL control = 0;
            DWORD revision = 0;
            ASSERT_TRUE(GetSecurityDescriptorControl(rights.attributes()->lpSecurityDescriptor, &control, &revision));
            EXPECT_NE(control & SE_DACL_PROTECTED, 0) << c.path;
        }
    }
}

// With its own rights or inherited ones, the folder is made, and a second
// time it is not (it exists).
TEST(CreateFolderWithOwnRightsTest, MakesTheFolderInsideAndOutsideProgramFiles) {
    setup_test::TestFolder outside{"rights"};
    const std::string inside = knownFolder(FOLDERID_ProgramFiles) + "\\Own Rights Test";
    for (const std::string& folder : {outside / "made", inside}) {
        EXPECT_TRUE(setup::createFolderWithOwnRights(folder)) << folder;
        EXPECT_TRUE(setup_test::pathExists(folder)) << folder;
        EXPECT_FALSE(setup::createFolderWithOwnRights(folder)) << folder;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << folder;
    }
    setup_test::removeAll(inside);
}

}  // namespace
