#pragma once
// The shell folders of one scope, the running account's or all users', for
// the shortcuts' places; links are made by the platform.
#include <memory>
#include <optional>
#include <string>

#include "win32_platform.h"

namespace setup {

// A string value under HKEY_CURRENT_USER; with `allUsersShellFolders`, a
// "Shell Folders" value is the machine's for all users (none for AppData).
std::string readRegistryStringFor(bool allUsersShellFolders, const std::string& key, const std::string& subKey,
                                  const std::string& valueName);

class ShortcutScope final : public Shell {
public:
    ShortcutScope(Win32Platform& platform, bool allUsers) : platform_(platform), allUsers_(allUsers) {}

    std::string readRegistryString(const std::string& key, const std::string& subKey,
                                   const std::string& valueName) override {
        return readRegistryStringFor(allUsers_, key, subKey, valueName);
    }
    std::unique_ptr<ShellLink> createShellLink(const std::string& target, const std::string& workingFolder) override {
        return platform_.createShellLink(target, workingFolder);
    }
    std::optional<std::string> linkTarget(const std::string& linkPath) override {
        return platform_.linkTarget(linkPath);
    }

private:
    Win32Platform& platform_;
    const bool allUsers_;
};

}  // namespace setup
