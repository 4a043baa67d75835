// Removals left to the next start of Windows, as the session manager keeps
// them, and taking them back.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry_key.h"
#include "test_folder.h"
#include "win32_platform.h"

namespace {

// The marked paths in PendingFileRenameOperations, from the registry itself:
// every source of a pair whose target is empty, without its "\??\".
std::vector<std::string> markedForRemoval() {
    setup::RegistryKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.receive()) != ERROR_SUCCESS)
        return {};
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                     &size);
    std::vector<std::wstring> strings;
    for (std::size_t at = 0; at < size / sizeof(wchar_t);) {
        const std::wstring text(data.data() + at);
        strings.push_back(text);
        at += text.size() + 1;
    }
    std::vector<std::string> marked;
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (!strings[i + 1].empty() || strings[i].rfind(L"\\??\\", 0) != 0) continue;
        char narrow[MAX_PATH * 2] = {};
        WideCharToMultiByte(CP_ACP, 0, strings[i].c_str() + 4, -1, narrow, sizeof narrow, nullptr, nullptr);
        marked.push_back(narrow);
    }
    return marked;
}

bool marked(const std::string& path) {
    for (const std::string& each : markedForRemoval())
        if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, each.c_str(), -1, path.c_str(), -1) == CSTR_EQUAL)
            return true;
    return false;
}

TEST(RestartRemovals, KeepTakesBackOnlyTheRemovalsOfItsPathAndLeavesTheOthersInOrder) {
    setup::Win32Platform platform;
    setup_test::TestFolder folder{"restart"};
    const std::string program = folder / "Setup.exe";
    const std::string other = folder / "other.txt";
    setup_test::writeBytes(program, "setup");
    setup_test::writeBytes(other, "another program's");
    const std::string folderPath = folder.path().substr(0, folder.path().size() - 1);
    ASSERT_TRUE(platform.removeAtRestart(other));
    ASSERT_TRUE(platform.removeAtRestart(program));
    ASSERT_TRUE(platform.removeAtRestart(folderPath));
    ASSERT_TRUE(marked(program) && marked(other) && marked(folderPath));

    // Spelled otherwise than marked: Windows' names, not the letters, count.
    std::string shouted = program;
    for (char& c : shouted) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(platform.keepAtRestart(shouted));
    EXPECT_TRUE(platform.keepAtRestart(folderPath + "\\"));
    EXPECT_FALSE(marked(program));
    EXPECT_FALSE(marked(folderPath));
    EXPECT_TRUE(marked(other));

    // Nothing marked for a path is no failure; the last one taken back
    // leaves no value behind.
    EXPECT_TRUE(platform.keepAtRestart(program));
    EXPECT_TRUE(platform.keepAtRestart(other));
    EXPECT_TRUE(markedForRemoval().empty());
    EXPECT_TRUE(platform.keepAtRestart(other));
}

}  // namespace
