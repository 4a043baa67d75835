// Shortcut files through the shell's own link object. The first link puts the
// calling thread (the window's) in a COM apartment. The link files lie in the
// user's folders, where the user may have put a hard link to a file only
// administrators may write: the object saves to a new file of a name nobody
// can foresee, and that is moved over the link file's name, so no existing
// file's data is ever written into.
#include "win32_platform.h"  // first: the shell headers need <windows.h>

#include <ntsecapi.h>
#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

#include "com_ptr.h"
#include "shell_libraries.h"
#include "text_rules.h"
#include "setup_error.h"
#include "wide_text.h"

namespace setup {
namespace {

// "0x8007000E".
std::string hresultText(HRESULT result) {
    return "0x" + upperHexDigits(static_cast<unsigned long>(result), 8);
}

bool isReparsePoint(const win::WideText& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A name beside the link file that does not exist yet, random so that nobody
// can make it beforehand (a hard link of that name would be written into);
// empty when none could be had.
win::WideText freshNameBeside(const win::WideText& linkPath) {
    const std::size_t folderEnd = linkPath.find_last_of(L"\\/");
    const win::WideText folder = folderEnd == win::WideText::npos ? win::WideText() : linkPath.substr(0, folderEnd + 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        unsigned long long random = 0;
        if (!RtlGenRandom(&random, sizeof random)) return {};
        const std::string digits = upperHexDigits(random, 16);
        const win::WideText fresh = folder + L"~" + win::WideText(digits.begin(), digits.end()) + L".tmp";
        if (GetFileAttributesW(fresh.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND)
            return fresh;
    }
    return {};
}

class Win32ShellLink final : public ShellLink {
public:
    Win32ShellLink(ComPtr<IShellLinkA> link, ComPtr<IPersistFile> file)
        : link_(std::move(link)), file_(std::move(file)) {}

    bool save(const std::string& linkPath) override {
        // IPersistFile takes wide paths only; the link path is ANSI text.
        const win::WideText target = win::ansiToWide(linkPath);
        if (target.empty()) return false;
        // A link file that leads elsewhere is not ours to replace.
        if (isReparsePoint(target)) return false;
        const win::WideText fresh = freshNameBeside(target);
        if (fresh.empty()) return false;
        // FALSE: the object does not take the file as its own, so the same
        // object can be saved to several places in turn. The move replaces
        // the name: an old file's other names keep their data.
        if (SUCCEEDED(file_->Save(fresh.c_str(), FALSE)) &&
            MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        DeleteFileW(fresh.c_str());
        return false;
    }

private:
    ComPtr<IShellLinkA> link_;  // kept: the object lives while either reference does
    ComPtr<IPersistFile> file_;
};

}  // namespace

std::unique_ptr<ShellLink> Win32Platform::createShellLink(const std::string& target,
                                                          const std::string& workingFolder) {
    ComPtr<IShellLinkA> link;
    shell::joinComApartmentOnce();
    HRESULT result = shell::createInstance(CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.receive());
    if (FAILED(result))
        throw SetupError("The shell's link object could not be created (error " + hresultText(result) + ")");
    ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, file.receive());
    if (FAILED(result))
        throw SetupError("The shell's link object cannot be saved to a file (error " + hresultText(result) + ")");
    // Target and working folder only. A target that does not exist yet is
    // fine: the shortcuts are made before the files are copied.
    link->SetPath(target.c_str());
    link->SetWorkingDirectory(workingFolder.c_str());
    return std::make_unique<Win32ShellLink>(std::move(link), std::move(file));
}

}  // namespace setup
