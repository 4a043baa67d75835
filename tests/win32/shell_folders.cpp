/*
 * Reads the current user's shell folder strings from the registry and replaces one of them for the
 * length of a scope. Both classes take the stored string into saved_ in the initialiser list,
 * before their constructor body writes, and their destructors hand it to setString. Each read or
 * write opens the key afresh through openShellFolders, which throws when the key cannot be opened.
 */
#include "shell_folders.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "registry_key.h"

namespace setup_test {

const char* const kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

namespace {

void setString(const std::string& name, const std::string& value);

void openShellFolders(setup::RegistryKey& key) {
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.receive()) !=
        ERROR_SUCCESS)
        throw std::runtime_error("no Shell Folders key");
}

}  // namespace

std::string shellFolder(const std::string& name) {
    setup::RegistryKey key;
    openShellFolders(key);
    std::vector<char> value(64 * 1024, '\0');
    // One byte less than the buffer is offered, so at most 65535 of the 65536 bytes are
    // overwritten. A string stored without its terminating null therefore still ends at a zero.
    DWORD size = static_cast<DWORD>(value.size() - 1);
    if (RegQueryValueExA(key.get(), name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(value.data()), &size) !=
        ERROR_SUCCESS)
        return {};
    return value.data();
}

DwordShellFolder::DwordShellFolder(const std::string& name) : name_(name), saved_(shellFolder(name)) {
    setup::RegistryKey key;
    openShellFolders(key);
    const DWORD number = 1;
    RegSetValueExA(key.get(), name_.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

DwordShellFolder::~DwordShellFolder() { setString(name_, saved_); }

MovedShellFolder::MovedShellFolder(const std::string& name, const std::string& folder)
    : name_(name), saved_(shellFolder(name)) {
    setString(name_, folder);
}

MovedShellFolder::~MovedShellFolder() { setString(name_, saved_); }

namespace {

void setString(const std::string& name, const std::string& value) {
    setup::RegistryKey key;
    openShellFolders(key);
    RegSetValueExA(key.get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

}  // namespace

}  // namespace setup_test
