// Shortcut files through the shell's own link object. The first link puts the
// calling thread (the window's) in a COM apartment.
#include "win32_platform.h"  // first: the shell headers need <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "com_ptr.h"
#include "shell_libraries.h"
#include "setup_error.h"
#include "wide_text.h"

namespace setup {
namespace {

std::string hresultText(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
    return text;
}

class Win32ShellLink final : public ShellLink {
public:
    Win32ShellLink(ComPtr<IShellLinkA> link, ComPtr<IPersistFile> file)
        : link_(std::move(link)), file_(std::move(file)) {}

    bool save(const std::string& linkPath) override {
        // IPersistFile takes wide paths only; the link path is ANSI text.
        const win::WideText widePath = win::ansiToWide(linkPath);
        if (widePath.empty()) return false;
        // FALSE: the object does not take the file as its own, so the same
        // object can be saved to several places in turn.
        return SUCCEEDED(file_->Save(widePath.c_str(), FALSE));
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
