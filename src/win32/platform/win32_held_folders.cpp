// The install folder's levels held open while install or uninstall uses them.
// Each level is opened once from the root down, without following a reparse
// point (so a link is seen, not its target), and shared for reading and
// writing but not for deleting: while the handle is held, another program's
// MoveFile or RemoveDirectory of the level fails with a sharing violation, so
// the folder that was checked is the one written into. The open asks for the
// right to list the folder because Windows leaves a handle that reads only
// attributes out of the sharing check.
#include <memory>
#include <string>
#include <vector>

#include "folder_trust.h"
#include "kernel_handle.h"
#include "path_rules.h"
#include "running_account.h"
#include "win32_platform.h"

namespace setup {
namespace {

class Win32HeldFolders final : public HeldFolders {
public:
    void hold(KernelHandle handle) { handles_.push_back(std::move(handle)); }
    void releaseDeepest() override {
        if (!handles_.empty()) handles_.pop_back();
    }

private:
    std::vector<KernelHandle> handles_;  // root first
};

// The owner and access list of the open object; empty when they cannot be read.
std::vector<BYTE> ownerAndAccessList(HANDLE handle) {
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetKernelObjectSecurity(handle, parts, nullptr, 0, &needed);
    std::vector<BYTE> descriptor(needed);
    if (needed == 0 || !GetKernelObjectSecurity(handle, parts, descriptor.data(), needed, &needed)) return {};
    return descriptor;
}

}  // namespace

std::unique_ptr<HeldFolders> Win32Platform::holdFolderLevels(const std::string& folder) {
    auto held = std::make_unique<Win32HeldFolders>();
    std::vector<BYTE> account = runningAccountSid();
    const std::vector<std::string> levels = folderLevels(folder);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string& level = levels[i];
        KernelHandle handle(CreateFileA(level.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | READ_CONTROL,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!handle.valid()) {
            const DWORD error = GetLastError();
            // Nothing below a missing level exists yet to be checked.
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
                held->find(LevelFinding::NotReadable, level, error);
            break;
        }
        BY_HANDLE_FILE_INFORMATION information{};
        if (!GetFileInformationByHandle(handle.get(), &information)) {
            held->find(LevelFinding::NotReadable, level, GetLastError());
            break;
        }
        // Wine opens the target of a Unix symbolic link even so, and reports
        // the link only for its name; asked once the level is held, the name
        // can mean nothing else than the handle.
        const DWORD byName = GetFileAttributesA(level.c_str());
        const bool link = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
                          (byName != INVALID_FILE_ATTRIBUTES && (byName & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
        if (link) {
            held->find(LevelFinding::Link, level);
            break;
        }
        // A file where a folder should be: the folder cannot be made, which
        // making it will report.
        if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) break;
        std::vector<BYTE> descriptor = ownerAndAccessList(handle.get());
        if (descriptor.empty()) {
            held->find(LevelFinding::NotReadable, level, GetLastError());
            break;
        }
        const FolderPlace place = i == 0 ? FolderPlace::DriveRoot : FolderPlace::BelowRoot;
        if (!onlyTrustedCanChange(descriptor.data(), account.empty() ? nullptr : account.data(), place)) {
            held->find(LevelFinding::OthersCanChange, level);
            break;
        }
        held->hold(std::move(handle));
    }
    return held;
}

}  // namespace setup
