#pragma once
// The prefix's own per-user shell folders, read straight from the registry
// (independently of the code under test), and a way to spoil one for a test.
#include <string>

namespace setup_test {

extern const char* const kShellFoldersKey;  // under HKEY_CURRENT_USER, sub-key "Shell Folders"

// The value as stored ("" when missing).
std::string shellFolder(const std::string& name);

// Replaces one value with a REG_DWORD while it lives, then puts the string back.
class DwordShellFolder {
public:
    explicit DwordShellFolder(const std::string& name);
    ~DwordShellFolder();
    DwordShellFolder(const DwordShellFolder&) = delete;
    DwordShellFolder& operator=(const DwordShellFolder&) = delete;

private:
    std::string name_;
    std::string saved_;
};

// Gives one value another folder while it lives, then puts the old one back.
class MovedShellFolder {
public:
    MovedShellFolder(const std::string& name, const std::string& folder);
    ~MovedShellFolder();
    MovedShellFolder(const MovedShellFolder&) = delete;
    MovedShellFolder& operator=(const MovedShellFolder&) = delete;

private:
    std::string name_;
    std::string saved_;
};

}  // namespace setup_test
