#pragma once
// Whose a folder is, on Windows. Setup.exe runs with administrator rights; a
// folder that another account may change lets that account replace what the
// shortcuts start with those rights. So a folder is used only when its owner
// and access list let no other account change it (judged from its security
// descriptor alone, so the rule can be tried on descriptors written as SDDL),
// and held open while it is used (Win32Platform::holdFolderLevels); and what
// this program creates gets rights of its own.
//
// The rights of what this program creates: a folder made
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

// The rights that change a folder or what it holds: write or add files or
// sub-folders, delete it or its children, change its access list, take it
// over (and the generic rights that grant those).
constexpr DWORD kFolderChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | DELETE | FILE_DELETE_CHILD | WRITE_DAC |
                                      WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// At a drive root every user may add files and folders (Windows grants
// Authenticated Users that on C:\): what another account adds there is its
// own, and nobody else's folder is touched by it. Deleting or renaming a
// child, or changing the root's access list or owner, would let one user
// move another's folder away and put their own in its place. GENERIC_WRITE
// maps to adding and attributes only, but is refused with the rest: an
// access list that names generic rights on the root itself was not set by
// Windows.
constexpr DWORD kRootChangeRights = DELETE | FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// Where a folder lies: the rights that count as changing it differ.
enum class FolderPlace { BelowRoot, DriveRoot };

// True when the owner is Administrators, SYSTEM, TrustedInstaller or
// `runningAccount` and the access list grants no other account any of
// kFolderChangeRights (kRootChangeRights for a drive root). Entries that only pass to what is created inside
// (inherit-only) do not count, nor do denials (they take rights away). No
// access list at all grants everyone everything; an allowing entry of a kind
// whose account cannot be read counts as another account's.
bool onlyTrustedCanChange(PSECURITY_DESCRIPTOR descriptor, PSID runningAccount,
                          FolderPlace place = FolderPlace::BelowRoot);

}  // namespace setup
