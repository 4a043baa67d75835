// The system's own folders as the real (Wine) system names them, and the
// engine's refusal of them over the real platform, in the spellings Windows
// takes for them.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include "path_rules.h"
#include "settings_check.h"
#include "system_library.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::Win32Platform;
using setup_test::TestFolder;

namespace {

std::string windowsFolder() {
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, MAX_PATH);
    return std::string(path, length);
}

// The 8.3 form of an existing path, as the system makes it.
std::string shortPathOf(const std::string& path) {
    char shortPath[MAX_PATH];
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::string() : std::string(shortPath, length);
}

struct SpellingCase {
    const char* name;
    std::string (*folder)();  // the install folder as a manifest may write it
    bool refused;
};

std::string programFiles() {
    Win32Platform platform;
    for (const std::string& root : platform.sharedRoots())
        if (root.find("Program Files") != std::string::npos && root.find("(x86)") == std::string::npos) return root;
    return "C:\\Program Files";
}

const SpellingCase kSpellings[] = {
    {"System32", [] { return windowsFolder() + "\\System32\\"; }, true},
    {"SlashesCaseAndTrailingDots", [] { return std::string("c:/WINDOWS./system32 /"); }, true},
    {"ShortNameOfProgramFiles", [] { return shortPathOf(programFiles()) + "\\"; }, true},
    {"ProgramFilesItself", [] { return programFiles() + "\\"; }, true},
    {"BelowProgramFiles", [] { return programFiles() + "\\Demo\\"; }, false},
    {"ShortNameBelowProgramFiles", [] { return shortPathOf(programFiles()) + "\\Demo\\"; }, false},
    {"AFolderOfItsOwn", [] { return std::string("C:\\Apps\\Demo\\"); }, false},
};

class RealSystemFolders : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(RealSystemFolders, AreRefusedInAnySpelling) {
    Win32Platform platform;
    const std::string folder = GetParam().folder();
    ASSERT_GT(folder.size(), 3u) << "no such folder on this system";
    EXPECT_EQ(setup::isSystemFolder(folder, platform), GetParam().refused) << folder;
}

INSTANTIATE_TEST_SUITE_P(Table, RealSystemFolders, ::testing::ValuesIn(kSpellings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealSystemFoldersList, NamesTheUsualFoldersOfThisSystem) {
    Win32Platform platform;
    std::string roots;
    for (const std::string& root : platform.sharedRoots()) roots += root + "|";
    for (const char* usual : {"Program Files", "ProgramData", "users"})
        EXPECT_NE(roots.find(usual), std::string::npos) << usual << " missing from " << roots;
    EXPECT_TRUE(setup::isSystemFolder(windowsFolder(), platform));
}

// The roots come from the machine's settings, so that the start need not load
// the shell: they must be the folders the shell itself names.
TEST(RealSystemFoldersList, AreTheShellsOwnFolders) {
    Win32Platform platform;
    const std::vector<std::string> roots = platform.sharedRoots();
    const auto listed = [&roots](const std::string& folder) {
        for (const std::string& root : roots)
            if (setup::samePathIgnoringCase(setup::withoutTrailingBackslash(root),
                                            setup::withoutTrailingBackslash(folder)))
                return true;
        return false;
    };
    const setup::SystemLibrary shell32("shell32.dll");
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPSTR);
    const auto getFolderPath = shell32.find<GetFolderPath>("SHGetFolderPathA");
    ASSERT_NE(getFolderPath, nullptr);
    const auto shellFolder = [getFolderPath](int id) {
        char path[MAX_PATH] = {};
        EXPECT_TRUE(SUCCEEDED(getFolderPath(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path))) << id;
        return std::string(path);
    };
    for (int id : {CSIDL_PROGRAM_FILES, CSIDL_COMMON_APPDATA, CSIDL_PROFILE})
        EXPECT_TRUE(listed(shellFolder(id))) << shellFolder(id) << " is not among the roots";
    const std::string users = setup::parentFolderOf(shellFolder(CSIDL_PROFILE));
    EXPECT_TRUE(listed(users)) << users << " is not among the roots";
}

// A short name is resolved in the deepest level that exists; what lies below
// it is kept as written.
TEST(ResolvedPath, GivesLongNamesOfTheLevelsThatExist) {
    Win32Platform platform;
    TestFolder folder("resolve");
    const std::string longFolder = folder / "A Long Folder Name";
    CreateDirectoryA(longFolder.c_str(), nullptr);
    const std::string shortFolder = shortPathOf(longFolder);
    ASSERT_FALSE(shortFolder.empty());
    const std::string expected = platform.resolvedPath(longFolder);
    EXPECT_EQ(platform.resolvedPath(shortFolder), expected);
    EXPECT_EQ(platform.resolvedPath(shortFolder + "\\not yet\\"), expected + "\\not yet\\");
    EXPECT_EQ(platform.resolvedPath(longFolder + ". \\x/y"), expected + "\\x\\y");
}

}  // namespace
