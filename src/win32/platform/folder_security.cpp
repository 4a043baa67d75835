#include "folder_security.h"

#include <shlobj.h>

#include "machine_settings.h"
#include "shell_libraries.h"
#include "wide_path.h"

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

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// True when `full` lies inside the folder `root` (both absolute).
bool liesInside(const win::WideText& full, win::WideText root) {
    while (!root.empty() && isSeparator(root.back())) root.pop_back();
    if (root.empty() || full.size() <= root.size() + 1 || !isSeparator(full[root.size()])) return false;
    // File systems compare names ordinally, case folded.
    return CompareStringOrdinal(full.data(), static_cast<int>(root.size()), root.data(),
                                static_cast<int>(root.size()), TRUE) == CSTR_EQUAL;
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

}  // namespace setup
