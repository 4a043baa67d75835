#include "win32_folder_ownership.h"

#include <sddl.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel_handle.h"
#include "machine_settings.h"
#include "path_rules.h"
#include "running_account.h"
#include "shell_libraries.h"
#include "wide_path.h"
#include "win32_platform.h"

namespace setup {
namespace {

// A SID the system defines (no domain's), in a buffer of its own; empty when
// the system cannot make it.
std::vector<BYTE> wellKnownSid(WELL_KNOWN_SID_TYPE type) {
    std::vector<BYTE> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

// A SID written as text, in a buffer of its own; empty when it cannot be made.
std::vector<BYTE> sidFromText(const char* text) {
    PSID sid = nullptr;
    if (!ConvertStringSidToSidA(text, &sid)) return {};
    const std::unique_ptr<void, decltype(&LocalFree)> owned(sid, &LocalFree);
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

// Administrators, SYSTEM and the account that installs Windows' own files.
const std::vector<std::vector<BYTE>>& trustedAccounts() {
    static const std::vector<std::vector<BYTE>> accounts = {
        wellKnownSid(WinBuiltinAdministratorsSid),
        wellKnownSid(WinLocalSystemSid),
        sidFromText("S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"),
    };
    return accounts;
}

bool isTrusted(PSID sid, PSID runningAccount) {
    if (sid == nullptr || !IsValidSid(sid)) return false;
    if (runningAccount != nullptr && EqualSid(sid, runningAccount)) return true;
    for (const std::vector<BYTE>& trusted : trustedAccounts())
        if (!trusted.empty() && EqualSid(sid, const_cast<BYTE*>(trusted.data()))) return true;
    return false;
}

// The account an allowing entry names; null for the kinds that carry object
// types before it (never used on files, so not read).
PSID allowedAccount(const ACE_HEADER* header) {
    switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
        return const_cast<DWORD*>(&reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header)->SidStart);
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        return const_cast<DWORD*>(&reinterpret_cast<const ACCESS_ALLOWED_CALLBACK_ACE*>(header)->SidStart);
    default:
        return nullptr;
    }
}

bool isAllowing(BYTE type) {
    return type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_ACE_TYPE ||
           type == ACCESS_ALLOWED_OBJECT_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE;
}

// A known folder's path, or "" where the system has none (Program Files for
// x64 programs, asked by a 32-bit program, for one).
win::WideText knownFolder(REFKNOWNFOLDERID id) { return shell::knownFolderPath(id, KF_FLAG_DONT_VERIFY); }

// The 64-bit Program Files as the system records it, which a 32-bit program
// on 64-bit Windows cannot have as a known folder (it is given
// "Program Files (x86)" for FOLDERID_ProgramFiles).
win::WideText nativeProgramFiles() {
    const std::string folder = machineFolderSetting("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
    return folder.empty() ? win::WideText() : win::ansiToWide(folder);
}

}  // namespace

ProtectedAccess::ProtectedAccess()
    : administrators_(wellKnownSid(WinBuiltinAdministratorsSid)),
      system_(wellKnownSid(WinLocalSystemSid)),
      users_(wellKnownSid(WinBuiltinUsersSid)) {
    if (administrators_.empty() || system_.empty() || users_.empty()) return;
    struct Entry {
        std::vector<BYTE>& sid;
        DWORD rights;
    };
    const Entry entries[] = {
        {administrators_, FILE_ALL_ACCESS},
        {system_, FILE_ALL_ACCESS},
        {users_, FILE_GENERIC_READ | FILE_GENERIC_EXECUTE},
    };
    DWORD size = sizeof(ACL);
    for (const Entry& entry : entries)
        size += sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(entry.sid.data());
    list_.resize(size);
    auto* list = reinterpret_cast<PACL>(list_.data());
    if (!InitializeAcl(list, size, ACL_REVISION)) return;
    // Files and folders made inside take the same entries.
    for (const Entry& entry : entries)
        if (!AddAccessAllowedAceEx(list, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, entry.rights,
                                   entry.sid.data()))
            return;
    if (!InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) ||
        // Protected: nothing of the parent's list is inherited.
        !SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return;
    attributes_ = {sizeof attributes_, &descriptor_, FALSE};
    built_ = true;
}

bool liesInProgramFiles(const std::string& path) {
    const win::WideText full = fullWidePath(path);
    if (full.empty()) return false;
    for (const win::WideText& root : {knownFolder(FOLDERID_ProgramFiles), knownFolder(FOLDERID_ProgramFilesX86),
                                     knownFolder(FOLDERID_ProgramFilesX64), nativeProgramFiles()})
        if (liesInside(full, root)) return true;
    return false;
}

CreationRights::CreationRights(const std::string& path) {
    if (!liesInProgramFiles(path)) protected_ = std::make_unique<ProtectedAccess>();
}

bool createFolderWithOwnRights(const std::string& path) {
    CreationRights rights(path);
    if (!rights.available()) {
        SetLastError(ERROR_INVALID_SECURITY_DESCR);
        return false;
    }
    return CreateDirectoryA(path.c_str(), rights.attributes()) != FALSE;
}

bool onlyTrustedCanChange(PSECURITY_DESCRIPTOR descriptor, PSID runningAccount, FolderPlace place) {
    const DWORD changeRights = place == FolderPlace::DriveRoot ? kRootChangeRights : kFolderChangeRights;
    if (descriptor == nullptr || !IsValidSecurityDescriptor(descriptor)) return false;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    if (!GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted) || !isTrusted(owner, runningAccount))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) || !present || list == nullptr)
        return false;
    ACL_SIZE_INFORMATION size{};
    if (!GetAclInformation(list, &size, sizeof size, AclSizeInformation)) return false;
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (!isAllowing(header->AceType) || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        // Every allowing kind keeps its rights right after the header.
        const ACCESS_MASK rights = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header)->Mask;
        if ((rights & changeRights) != 0 && !isTrusted(allowedAccount(header), runningAccount)) return false;
    }
    return true;
}


// The install folder's levels held open while install or uninstall uses them.
// Each level is opened once from the root down, without following a reparse
// point (so a link is seen, not its target), and shared for reading and
// writing but not for deleting: while the handle is held, another program's
// MoveFile or RemoveDirectory of the level fails with a sharing violation, so
// the folder that was checked is the one written into. The open asks for the
// right to list the folder because Windows leaves a handle that reads only
// attributes out of the sharing check. Missing levels are made one at a time
// below the deepest held one and held before the next is made.
namespace {


// The owner and access list of the open object; empty when they cannot be read.
std::vector<BYTE> ownerAndAccessList(HANDLE handle) {
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetKernelObjectSecurity(handle, parts, nullptr, 0, &needed);
    std::vector<BYTE> descriptor(needed);
    if (needed == 0 || !GetKernelObjectSecurity(handle, parts, descriptor.data(), needed, &needed)) return {};
    return descriptor;
}

class Win32HeldFolders final : public HeldFolders {
public:
    explicit Win32HeldFolders(const std::string& folder)
        : levels_(folderLevels(folder)), account_(runningAccountSid()) {}

    // Holds the existing levels from the root down.
    void holdExisting() {
        while (handles_.size() < levels_.size() && holdNext() == Step::Held) {
        }
    }

    FileResult makeMissingLevels() override {
        if (finding() != LevelFinding::Fine) return FileResult::failed(kNoErrorCode);
        while (handles_.size() < levels_.size()) {
            // Fails with ERROR_ALREADY_EXISTS for a level that is there by
            // now, whatever it is: only a level made here is known to be ours.
            if (!createFolderWithOwnRights(levels_[handles_.size()])) return FileResult::failed(GetLastError());
            switch (holdNext()) {
            case Step::Held:
                break;
            case Step::Stopped:
                return FileResult::done();
            case Step::Missing:
                return FileResult::failed(missingError_);
            }
        }
        return FileResult::done();
    }

    void releaseDeepest() override {
        if (!handles_.empty()) handles_.pop_back();
    }

private:
    enum class Step { Held, Missing, Stopped };

    // Opens, checks and holds the level below the deepest held one: Missing
    // when it does not exist or is no folder, Stopped with a finding.
    Step holdNext() {
        const std::size_t i = handles_.size();
        const std::string& level = levels_[i];
        KernelHandle handle(CreateFileA(level.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!handle.valid()) {
            const DWORD error = GetLastError();
            // Nothing below a missing level exists yet to be checked.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
                missingError_ = error;
                return Step::Missing;
            }
            return stop(LevelFinding::NotReadable, error);
        }
        BY_HANDLE_FILE_INFORMATION information{};
        if (!GetFileInformationByHandle(handle.get(), &information))
            return stop(LevelFinding::NotReadable, GetLastError());
        // Wine opens the target of a Unix symbolic link even so, and reports
        // the link only for its name; asked once the level is held, the name
        // can mean nothing else than the handle.
        const DWORD byName = GetFileAttributesA(level.c_str());
        const bool link = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                          (byName != INVALID_FILE_ATTRIBUTES && (byName & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
        if (link) return stop(LevelFinding::Link);
        // A file where a folder should be: the folder cannot be made, which
        // making it will report.
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            missingError_ = ERROR_DIRECTORY;
            return Step::Missing;
        }
        std::vector<BYTE> descriptor = ownerAndAccessList(handle.get());
        if (descriptor.empty()) return stop(LevelFinding::NotReadable, GetLastError());
        const FolderPlace place = i == 0 ? FolderPlace::DriveRoot : FolderPlace::BelowRoot;
        if (!onlyTrustedCanChange(descriptor.data(), account_.empty() ? nullptr : account_.data(), place))
            return stop(LevelFinding::OthersCanChange);
        handles_.push_back(std::move(handle));
        return Step::Held;
    }

    Step stop(LevelFinding finding, SystemErrorCode error = kNoErrorCode) {
        find(finding, levels_[handles_.size()], error);
        return Step::Stopped;
    }

    const std::vector<std::string> levels_;  // root first
    std::vector<BYTE> account_;  // the running account's SID; empty when unknown
    std::vector<KernelHandle> handles_;  // levels_[0 .. size)
    DWORD missingError_ = ERROR_PATH_NOT_FOUND;
};

}  // namespace

std::unique_ptr<HeldFolders> Win32Platform::holdFolderLevels(const std::string& folder) {
    auto held = std::make_unique<Win32HeldFolders>(folder);
    held->holdExisting();
    return held;
}

}  // namespace setup
