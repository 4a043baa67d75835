/*
 * Forwards each call to a system DLL function looked up by name at that moment, so a missing
 * library or export becomes an ordinary failure value instead of keeping the program from
 * starting. The libraries sit in function-local statics: the first call that needs one loads it,
 * later calls share it, and it is freed at exit.
 */
#include "shell_libraries.h"

#include <shellapi.h>

#include "com_apartment.h"
#include "system_library.h"

namespace setup::shell {
namespace {

const SystemLibrary& ole32() {
    static const SystemLibrary library("ole32.dll");
    return library;
}

const SystemLibrary& oleaut32() {
    static const SystemLibrary library("oleaut32.dll");
    return library;
}

const SystemLibrary& shell32() {
    static const SystemLibrary library("shell32.dll");
    return library;
}

// Also the answer when the library loaded but lacks the export, as find gives null for both. Error
// 126 becomes 0x8007007E, which FAILED() recognises.
HRESULT loadFailure() { return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND); }

}  // namespace

HRESULT initialiseCom(DWORD apartment) noexcept {
    using Function = HRESULT(WINAPI*)(void*, DWORD);
    const auto function = ole32().find<Function>("CoInitializeEx");
    return function ? function(nullptr, apartment) : loadFailure();
}

void uninitialiseCom() noexcept {
    using Function = void(WINAPI*)();
    if (const auto function = ole32().find<Function>("CoUninitialize")) function();
}

HRESULT createInstance(REFCLSID type, DWORD context, REFIID interfaceId, void** object) noexcept {
    using Function = HRESULT(WINAPI*)(REFCLSID, IUnknown*, DWORD, REFIID, void**);
    const auto function = ole32().find<Function>("CoCreateInstance");
    // The caller's pointer is set on this path too, so it is not left holding whatever it held
    // before.
    if (!function) {
        *object = nullptr;
        return loadFailure();
    }
    return function(type, nullptr, context, interfaceId, object);
}

win::WideText knownFolderPath(REFKNOWNFOLDERID id, DWORD flags) noexcept {
    using Find = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, wchar_t**);
    using Free = void(WINAPI*)(void*);
    const auto find = shell32().find<Find>("SHGetKnownFolderPath");
    const auto free = ole32().find<Free>("CoTaskMemFree");
    // Both are needed before the call: without CoTaskMemFree the returned path could not be
    // released.
    if (!find || !free) return {};
    wchar_t* path = nullptr;
    const HRESULT result = find(id, flags, nullptr, &path);
    win::WideText text;
    // The copy allocates and may throw; an exception leaving this noexcept function would end the
    // program, and would skip the free below.
    try {
        if (SUCCEEDED(result) && path != nullptr) text = path;
    } catch (...) {
        text.clear();  // out of memory: as if there were none
    }
    free(path);  // owed even on failure, and harmless for null
    return text;
}

BSTR allocateString(const OLECHAR* text, UINT length) noexcept {
    using Function = BSTR(WINAPI*)(const OLECHAR*, UINT);
    const auto function = oleaut32().find<Function>("SysAllocStringLen");
    return function ? function(text, length) : nullptr;
}

void freeString(BSTR string) noexcept {
    using Function = void(WINAPI*)(BSTR);
    if (const auto function = oleaut32().find<Function>("SysFreeString")) function(string);
}

INT_PTR execute(HWND owner, const char* verb, const char* file, const char* folder, int show) noexcept {
    using Function = HINSTANCE(WINAPI*)(HWND, const char*, const char*, const char*, const char*, int);
    const auto function = shell32().find<Function>("ShellExecuteA");
    // This code is 32, so it fails the caller's "greater than 32" test like ShellExecuteA's own
    // errors.
    if (!function) return SE_ERR_DLLNOTFOUND;
    return reinterpret_cast<INT_PTR>(function(owner, verb, file, nullptr, folder, show));
}

void joinComApartmentOnce() noexcept {
    // Made after the library it calls, so gone before it.
    static const ComApartment apartment;
}

}  // namespace setup::shell
