#pragma once
// The rights of what this program creates. It runs elevated; a folder made
// under a drive root would inherit the root's "Modify" for every signed-in
// user, who could then replace the Setup.exe that the Uninstall shortcut runs
// with administrator rights, or plant a link in the folder. So everything it
// creates outside Program Files gets an access list of its own, inheriting
// nothing: Administrators and SYSTEM full control, Users read and execute.
// Under Program Files the rights inherited from there already protect it.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace setup {

// The protected security descriptor, built from the well-known SIDs; its
// entries are inherited by the files and folders created inside.
class ProtectedAccess {
public:
    ProtectedAccess();
    ProtectedAccess(const ProtectedAccess&) = delete;
    ProtectedAccess& operator=(const ProtectedAccess&) = delete;

    // False when the system could not build it.
    bool built() const noexcept { return built_; }
    // For CreateDirectory and CreateFile; only when built.
    SECURITY_ATTRIBUTES* attributes() noexcept { return &attributes_; }
    PSECURITY_DESCRIPTOR descriptor() noexcept { return &descriptor_; }

private:
    std::vector<BYTE> administrators_, system_, users_, list_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool built_ = false;
};

// True when the path names a folder or file inside Program Files or Program
// Files (x86), as the system names them (its known folders), compared as
// Windows compares paths; the folders themselves do not count.
bool liesInProgramFiles(const std::string& path);

// The rights a new folder or file at `path` is created with.
class CreationRights {
public:
    explicit CreationRights(const std::string& path);

    // False when a protected list was needed and could not be built: the
    // item is then not created at all, rather than created open to everyone.
    bool available() const noexcept { return !protected_ || protected_->built(); }
    // Null to inherit (in Program Files).
    SECURITY_ATTRIBUTES* attributes() noexcept { return protected_ ? protected_->attributes() : nullptr; }

private:
    std::unique_ptr<ProtectedAccess> protected_;
};

// CreateDirectory with the rights above; false when it failed.
bool createFolderWithOwnRights(const std::string& path);

}  // namespace setup
