#pragma once
// Whether a folder may be trusted: judged from its security descriptor alone,
// so the rule can be tried on descriptors written as SDDL. Setup.exe runs
// with administrator rights; a folder that another account may change lets
// that account replace what the shortcuts start with those rights.
#include <windows.h>

namespace setup {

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
