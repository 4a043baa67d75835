// The install folder's levels held open while install or uninstall uses them.
// Each level is opened once from the root down, without following a reparse
// point (so a link is seen, not its target), and shared for reading and
// writing but not for deleting: while the handle is held, another program's
// MoveFile or RemoveDirectory of the level fails with a sharing violation, so
// the folder that was checked is the one written into. The open asks for the
// right to list the folder because Windows leaves a handle that reads only
// attributes out of the sharing check. Missing levels are made one at a time
// below the deepest held one and held before the next is made.
#include <memory>
#include <string>
#include <vector>

#include "folder_security.h"
#include "folder_trust.h"
#include "kernel_handle.h"
#include "path_rules.h"
#include "running_account.h"
#include "win32_platform.h"

namespace setup {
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
