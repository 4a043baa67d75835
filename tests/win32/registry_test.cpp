// String values under HKEY_CURRENT_USER, in a key of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include "registry_key.h"
#include "setup_error.h"
#include "win32_platform.h"

using setup::RegistryKey;
using setup::SetupError;
using setup::Win32Platform;

namespace {

// Values are written with the raw registry functions and read back through Win32Platform, so the
// reader under test is compared with what was really stored. The fixture clears its own tree
// around each test, stores through setValue or setString, and reads through read, which uses the
// same key and sub-key. The shell folder checks look at entries the system keeps and store nothing
// themselves.
const char* const kKey = "Software\\SetupTests\\Explorer";
const char* const kSubKey = "Shell Folders";

class RegistryTest : public ::testing::Test {
protected:
    // Cleared beforehand as well, so that what an aborted run left cannot fail the missing-key
    // test. The result is ignored, because with no tree there the delete fails.
    void SetUp() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\SetupTests"); }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\SetupTests"); }

    // Takes the type and the byte count as given, so a test can store malformed data. A failed
    // ASSERT here only leaves this helper; the calling test runs on.
    void setValue(const char* name, DWORD type, const void* data, DWORD size) {
        RegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kKey) + "\\" + kSubKey).c_str(), 0,
                                                 nullptr, 0, KEY_ALL_ACCESS, nullptr, key.receive(), nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size));
    }
    void setString(const char* name, DWORD type, const std::string& text) {
        // The size of a string value counts its NUL: "C:\x" is 4 characters and goes in as 5
        // bytes.
        setValue(name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
    }
    std::string read(const std::string& name) { return platform.readRegistryString(kKey, kSubKey, name); }
    bool keyExists(const std::string& path) {
        RegistryKey key;
        return RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.receive()) == ERROR_SUCCESS;
    }

    Win32Platform platform;
};

TEST_F(RegistryTest, AMissingKeyIsCreatedAndReadsEmpty) {
    ASSERT_FALSE(keyExists(kKey));
    // This read is what creates the key, so it has to stand between the two checks of keyExists.
    EXPECT_EQ("", read("Desktop"));
    EXPECT_TRUE(keyExists(kKey));
    EXPECT_FALSE(keyExists(std::string(kKey) + "\\" + kSubKey));  // only the key, not the sub-key
}

TEST_F(RegistryTest, AMissingValueReadsEmpty) {
    setString("Programs", REG_SZ, "C:\\x");
    EXPECT_EQ("", read("Desktop"));
    EXPECT_EQ("C:\\x", read("Programs"));
}

TEST_F(RegistryTest, StringsComeBackAsStored) {
    setString("Desktop", REG_SZ, "C:\\users\\me\\Desktop ");  // trailing space kept
    setString("AppData", REG_EXPAND_SZ, "%USERPROFILE%\\AppData\\Roaming");
    // Stored as a lone NUL, one byte; it reads the same as a missing value.
    setString("Empty", REG_SZ, "");
    EXPECT_EQ("C:\\users\\me\\Desktop ", read("Desktop"));
    EXPECT_EQ("%USERPROFILE%\\AppData\\Roaming", read("AppData"));
    EXPECT_EQ("", read("Empty"));
}

TEST_F(RegistryTest, LongValuesAndValuesWithoutTheirNulAreReadWhole) {
    const std::string longText(70000, 'p');
    setString("Long", REG_SZ, longText);
    EXPECT_EQ(longText, read("Long"));

    const char unterminated[] = {'C', ':', '\\', 'n', 'o', 'n', 'u', 'l'};
    // sizeof gives exactly 8 bytes with no NUL, so the reader has to end the text itself.
    setValue("NoNul", REG_SZ, unterminated, sizeof unterminated);
    EXPECT_EQ("C:\\nonul", read("NoNul"));

    // Stored with a NUL inside: the text ends there.
    const char inner[] = "C:\\a\0junk";
    // Ten bytes go in, both NULs counted, and 4 characters come back.
    setValue("InnerNul", REG_SZ, inner, sizeof inner);
    EXPECT_EQ("C:\\a", read("InnerNul"));
}

TEST_F(RegistryTest, ValuesOfOtherTypesRaise) {
    const DWORD number = 5;
    setValue("StartUp", REG_DWORD, &number, sizeof number);
    setValue("Binary", REG_BINARY, "C:\\", 3);
    // Five bytes with the literal's own NUL: two strings and the empty one that ends the list.
    setValue("Multi", REG_MULTI_SZ, "a\0b\0", 5);
    for (const char* name : {"StartUp", "Binary", "Multi"}) {
        try {
            read(name);
            // Reached only when read returned; it does not stop the loop, so the other types are
            // still tried.
            ADD_FAILURE() << name << ": no error";
        } catch (const SetupError& error) {
            EXPECT_EQ(std::string("Invalid data type for '") + name + "'", error.what());
        }
    }
}

TEST_F(RegistryTest, ThePrefixHasItsShellFolders) {
    const std::string desktop =
        platform.readRegistryString("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer", "Shell Folders",
                                    "Desktop");
    EXPECT_EQ(0u, desktop.find("C:\\users\\")) << desktop;
}

}  // namespace

namespace {

const char* const kExplorerKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";

// Asks the registry directly, past the platform under test. A failure, a type other than REG_SZ or
// a text too long for the buffer gives an empty string.
std::string machineShellFolder(const char* name) {
    char value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, (std::string(kExplorerKey) + "\\Shell Folders").c_str(), name, RRF_RT_REG_SZ,
                     nullptr, value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// For all users, the shell folders are the machine's common ones, and there
// is no Quick Launch of all users (AppData gives none).
TEST(AllUsersShellFolders, AreTheMachinesCommonFolders) {
    struct Pair {
        const char* perUser;
        const char* common;
    };
    const Pair pairs[] = {{"Desktop", "Common Desktop"},
                          {"Start Menu", "Common Start Menu"},
                          {"Programs", "Common Programs"},
                          {"StartUp", "Common Startup"}};
    Win32Platform platform;
    platform.setShellFoldersForAllUsers(true);
    for (const Pair& pair : pairs) {
        const std::string common = machineShellFolder(pair.common);
        // Without this, a missing common folder could match an empty answer from the platform and
        // pass.
        ASSERT_FALSE(common.empty()) << pair.common;
        EXPECT_EQ(platform.readRegistryString(kExplorerKey, "Shell Folders", pair.perUser), common) << pair.perUser;
    }
    EXPECT_EQ(platform.readRegistryString(kExplorerKey, "Shell Folders", "AppData"), "");

    platform.setShellFoldersForAllUsers(false);
    EXPECT_NE(platform.readRegistryString(kExplorerKey, "Shell Folders", "Desktop"), machineShellFolder("Common Desktop"));
    EXPECT_FALSE(platform.readRegistryString(kExplorerKey, "Shell Folders", "AppData").empty());
}

}  // namespace
