// The list of installed programs in the real (Wine) registry: an entry
// written, read back, written again with fewer values, removed; names that
// are no entry's refused; a program file's version resource, a file's size
// and today's date.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "registry_key.h"
#include "test_folder.h"
#include "win32_platform.h"

using setup::EntryValue;
using setup::RegistryKey;
using setup::Win32Platform;

namespace {

const std::string kList = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::string kKey = "SetupTests_0123ABCD";

// This build's own view of the registry, and the other one.
const REGSAM kOwnView = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
// In a 32-bit build a pointer has 4 bytes, so kOwnView is the 32-bit view and this is the 64-bit
// one; a 64-bit build swaps them.
const REGSAM kOtherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;

// Each test works on the single entry kKey under HKEY_LOCAL_MACHINE, so the account running the
// tests needs write access there.
class InstalledAppsTest : public ::testing::Test {
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    // Run before and after each test, in both views, so an entry left by an aborted run cannot
    // affect the next. The results are ignored because the key is often absent already.
    void clear() {
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, (kList + "\\" + kKey).c_str(), kOwnView, 0);
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, (kList + "\\" + kKey).c_str(), kOtherView, 0);
    }

    bool entryIn(REGSAM view) {
        RegistryKey key;
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kList + "\\" + kKey).c_str(), 0, KEY_READ | view, key.receive()) ==
               ERROR_SUCCESS;
    }
    // The raw value as the registry holds it: its type and bytes.
    std::pair<DWORD, std::string> raw(const std::string& name) {
        RegistryKey key;
        // No view flag is given, so Windows picks the process's default view, the same one
        // kOwnView names.
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, (kList + "\\" + kKey).c_str(), 0, KEY_READ, key.receive()) !=
            ERROR_SUCCESS)
            return {REG_NONE, "<no entry>"};
        char data[1024];
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        // On input size is the buffer's capacity; on return it is the number of bytes stored,
        // which for a string includes its terminating null if one was written.
        if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
            ERROR_SUCCESS)
            return {REG_NONE, "<no value>"};
        return {type, std::string(data, size)};
    }
    // Keeps two cases apart: an absent entry leaves the optional empty and gives "<no entry>",
    // while an entry without a text value of that name gives "".
    std::string text(const std::string& name) {
        std::optional<std::string> value;
        EXPECT_TRUE(platform.entryText(kKey, name, value));
        return value ? *value : "<no entry>";
    }

    Win32Platform platform;
};

TEST_F(InstalledAppsTest, AnEntryIsWrittenReadBackAndWrittenAgainWithFewerValues) {
    ASSERT_TRUE(platform.writeEntry(kKey, {{"DisplayName", std::string("Demo Application")},
                                           {"DisplayVersion", std::string("1.2")},
                                           {"NoModify", std::uint32_t{1}},
                                           {"EstimatedSize", std::uint32_t{0x12345}}}));

    // The name has 16 characters; a length of 17 takes in the literal's terminating null, which
    // must be stored as part of the REG_SZ data.
    EXPECT_EQ(raw("DisplayName"), std::make_pair(DWORD{REG_SZ}, std::string("Demo Application", 17)));
    const DWORD size = 0x12345;
    // The number is compared as it lies in memory: 0x12345 is the bytes 45 23 01 00 on
    // little-endian Windows.
    EXPECT_EQ(raw("EstimatedSize"), std::make_pair(DWORD{REG_DWORD}, std::string(reinterpret_cast<const char*>(&size), 4)));
    EXPECT_EQ(text("DisplayName"), "Demo Application");
    EXPECT_EQ(text("Missing"), "");
    EXPECT_EQ(text("NoModify"), "");  // a number is no text
    // In this program's own view only.
    EXPECT_TRUE(entryIn(kOwnView));
    EXPECT_FALSE(entryIn(kOtherView));

    // Registry value names ignore case, so "displayname" is still found as "DisplayName" below.
    // The second write replaces the whole set: values it does not list must be gone, not left over
    // from the first.
    ASSERT_TRUE(platform.writeEntry(kKey, {{"displayname", std::string("Demo 2")}, {"NoModify", std::uint32_t{1}}}));
    EXPECT_EQ(text("DisplayName"), "Demo 2");
    EXPECT_EQ(raw("DisplayVersion").second, "<no value>");
    EXPECT_EQ(raw("EstimatedSize").second, "<no value>");
    EXPECT_EQ(raw("NoModify").first, DWORD{REG_DWORD});
}

TEST_F(InstalledAppsTest, RemovalTakesTheEntryAndIsDoneWhenThereIsNone) {
    ASSERT_TRUE(platform.writeEntry(kKey, {{"DisplayName", std::string("Demo")}}));
    EXPECT_TRUE(platform.removeEntry(kKey));
    EXPECT_FALSE(entryIn(kOwnView));
    // Starts out filled, so the check below proves that entryText empties the optional when there
    // is no entry, rather than leaving it untouched.
    std::optional<std::string> value = std::string("stale");
    EXPECT_TRUE(platform.entryText(kKey, "DisplayName", value));
    EXPECT_FALSE(value.has_value());
    // Removing an entry that is already gone counts as success, so a repeated removal does no
    // harm.
    EXPECT_TRUE(platform.removeEntry(kKey));
}

TEST_F(InstalledAppsTest, ANameThatIsNoEntrysIsRefusedAndTheListStays) {
    // An empty name would address the list key itself, the two with backslashes would reach
    // another key than a direct child of the list, and 300 characters exceed the registry's limit
    // of 255 for a key name.
    for (const std::string& name : {std::string(), std::string("..\\Run"), kKey + "\\Sub", std::string(300, 'a')}) {
        EXPECT_EQ(platform.writeEntry(name, {{"DisplayName", std::string("x")}}).errorCode(), DWORD{ERROR_INVALID_NAME})
            << name;
        EXPECT_EQ(platform.removeEntry(name).errorCode(), DWORD{ERROR_INVALID_NAME}) << name;
        std::optional<std::string> value;
        EXPECT_FALSE(platform.entryText(name, "DisplayName", value)) << name;
    }
    // Had the empty name been let through to a removal, the list key itself would have been the
    // target; it must still open.
    RegistryKey list;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kList.c_str(), 0, KEY_READ, list.receive()), ERROR_SUCCESS);
}

TEST_F(InstalledAppsTest, AVersionResourceIsReadAndAFileWithoutOneSaysNothing) {
    // This test program's own resource (version_resource.rc).
    const setup::ProgramVersion own = platform.programVersion(platform.programFilePath());
    EXPECT_EQ(own.productVersion, "3.2.1 beta");
    EXPECT_EQ(own.companyName, "Setup Tests Company");

    setup_test::TestFolder folder{"version"};
    setup_test::writeBytes(folder / "plain.exe", "no resource here");
    const setup::ProgramVersion none = platform.programVersion(folder / "plain.exe");
    EXPECT_EQ(none.productVersion, "");
    EXPECT_EQ(none.companyName, "");
    // A missing file gives the same empty strings as a file without a resource, so callers cannot
    // tell the two apart from this result.
    EXPECT_EQ(platform.programVersion(folder / "missing.exe").productVersion, "");
}

TEST_F(InstalledAppsTest, SizesAndTodaysDate) {
    setup_test::TestFolder folder{"sizes"};
    setup_test::writeBytes(folder / "a.bin", std::string(5000, 'x'));
    EXPECT_EQ(platform.fileSize(folder / "a.bin"), std::optional<std::uint64_t>(5000));
    // A missing file gives nullopt rather than 0, which stays free for a file that is really
    // empty.
    EXPECT_EQ(platform.fileSize(folder / "missing.bin"), std::nullopt);

    SYSTEMTIME now;
    GetLocalTime(&now);
    const setup::CalendarDate today = platform.today();
    EXPECT_EQ(today.year, now.wYear);
    EXPECT_EQ(today.month, now.wMonth);
    // The day is only held to its range, since an exact match would fail if midnight passed
    // between the two clock reads.
    EXPECT_GE(today.day, 1);
    EXPECT_LE(today.day, 31);
}

}  // namespace
