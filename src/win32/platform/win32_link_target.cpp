// What a shortcut file points to, read through the shell's own link object.
// The file lies in the user's folders and may hold anything: only the stored
// path is asked for, and the link is never resolved (no search for a target
// that is gone, no window).
#include "win32_platform.h"  // first: the shell headers need <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "com_ptr.h"
#include "shell_libraries.h"
#include "wide_text.h"

namespace setup {

std::optional<std::string> Win32Platform::linkTarget(const std::string& linkPath) {
    const win::WideText path = win::ansiToWide(linkPath);
    if (path.empty()) return std::nullopt;
    shell::joinComApartmentOnce();
    ComPtr<IShellLinkA> link;
    if (FAILED(shell::createInstance(CLSID_ShellLink, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.receive())))
        return std::nullopt;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive()))) return std::nullopt;
    if (FAILED(file->Load(path.c_str(), STGM_READ))) return std::nullopt;
    char target[MAX_PATH] = {};
    // S_FALSE: a link to something that is no file (a printer, a folder of
    // the shell's own) has no path.
    if (link->GetPath(target, MAX_PATH, nullptr, 0) != S_OK) return std::nullopt;
    return std::string(target);
}

}  // namespace setup
