// The documented way from an elevated program to a program that runs with the
// signed-in user's rights: find the desktop's shell window, reach its view's
// automation object and ask that shell to start the file.
#include "desktop_shell_start.h"

#include <windows.h>

#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

#include "com_ptr.h"
#include "shell_libraries.h"
#include "wide_text.h"

namespace setup {
namespace {

// A VARIANT that frees the string it holds when it goes. It holds only a
// number or a string, so freeing the string is all VariantClear would do, and
// oleaut32 is needed only for the strings.
class Variant {
public:
    Variant() noexcept : value_{} { value_.vt = VT_EMPTY; }
    explicit Variant(int number) noexcept : Variant() {
        value_.vt = VT_I4;
        value_.lVal = number;
    }
    // A string from 8-bit ANSI text; empty (VT_EMPTY) when it cannot be made.
    explicit Variant(const std::string& text) noexcept : Variant() {
        const win::WideText wide = win::ansiToWide(text);
        if (wide.empty() && !text.empty()) return;
        BSTR string = shell::allocateString(wide.c_str(), static_cast<UINT>(wide.size()));
        if (string == nullptr) return;
        value_.vt = VT_BSTR;
        value_.bstrVal = string;
    }
    ~Variant() {
        if (value_.vt == VT_BSTR) shell::freeString(value_.bstrVal);
    }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* get() noexcept { return &value_; }
    bool isString() const noexcept { return value_.vt == VT_BSTR; }
    BSTR string() const noexcept { return value_.bstrVal; }

private:
    VARIANT value_;
};

// The desktop shell's own automation object, or empty where there is none.
ComPtr<IShellDispatch2> desktopShell(ShellCheck shellMayStart) {
    ComPtr<IShellWindows> windows;
    if (FAILED(shell::createInstance(CLSID_ShellWindows, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.receive())))
        return {};
    Variant location(CSIDL_DESKTOP);
    Variant root;
    long window = 0;
    ComPtr<IDispatch> desktop;
    // S_FALSE, with nothing handed out, when no desktop window is registered.
    if (windows->FindWindowSW(location.get(), root.get(), SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                              reinterpret_cast<IDispatch**>(desktop.receive())) != S_OK ||
        !desktop)
        return {};
    // The process behind the desktop's window is the shell that would start
    // the program: an elevated one would lend administrator rights.
    DWORD shellProcess = 0;
    GetWindowThreadProcessId(reinterpret_cast<HWND>(static_cast<LONG_PTR>(window)), &shellProcess);
    if (!shellMayStart(shellProcess)) return {};
    ComPtr<IServiceProvider> services;
    ComPtr<IShellBrowser> browser;
    ComPtr<IShellView> view;
    ComPtr<IDispatch> background;
    ComPtr<IShellFolderViewDual> folderView;
    ComPtr<IDispatch> application;
    ComPtr<IShellDispatch2> shell;
    if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.receive())) ||
        FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.receive())) ||
        FAILED(browser->QueryActiveShellView(reinterpret_cast<IShellView**>(view.receive()))) || !view ||
        FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.receive())) ||
        FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.receive())) ||
        FAILED(folderView->get_Application(reinterpret_cast<IDispatch**>(application.receive()))) ||
        !application || FAILED(application->QueryInterface(IID_IShellDispatch2, shell.receive())))
        return {};
    return shell;
}

}  // namespace

bool openThroughDesktopShell(const std::string& file, const std::string& workingFolder, ShellCheck shellMayStart) {
    const ComPtr<IShellDispatch2> shell = desktopShell(shellMayStart);
    if (!shell) return false;
    Variant target(file);
    Variant parameters(std::string{});
    Variant folder(workingFolder);
    Variant verb(std::string("open"));
    Variant show(SW_SHOWNORMAL);
    if (!target.isString() || !folder.isString() || !verb.isString() || !parameters.isString()) return false;
    return SUCCEEDED(shell->ShellExecute(target.string(), *parameters.get(), *folder.get(), *verb.get(),
                                         *show.get()));
}

}  // namespace setup
