// The machine's list of installed programs: one key per program under
// HKEY_LOCAL_MACHINE's Uninstall key, read by Settings > Apps, "Programs and
// Features", winget and the deployment tools. This program's own view of the
// registry is used: the product is a 32-bit program, whose entries belong in
// the 32-bit view on 64-bit Windows (where every 32-bit installer's go, and
// where those readers look as well as in the 64-bit one).
#include <cstring>
#include <string>
#include <vector>

#include "registry_key.h"
#include "win32_platform.h"

namespace setup {
namespace {

const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// An entry's key is one level below the list: never the list itself, never
// a key further down or elsewhere.
bool isEntryName(const std::string& key) {
    return !key.empty() && key.find('\\') == std::string::npos && key.size() < 256;
}

std::string entryPath(const std::string& key) { return std::string(kUninstallKey) + "\\" + key; }

FileResult resultOf(LONG status) {
    return status == ERROR_SUCCESS ? FileResult::done() : FileResult::failed(static_cast<SystemErrorCode>(status));
}

bool sameName(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

// The names of the key's values.
std::vector<std::string> valueNames(HKEY key) {
    std::vector<std::string> names;
    char name[16384];  // the longest value name the registry allows, and its NUL
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

}  // namespace

FileResult Win32Platform::entryText(const std::string& key, const std::string& valueName,
                                    std::optional<std::string>& text) {
    text.reset();
    if (!isEntryName(key)) return FileResult::failed(ERROR_INVALID_NAME);
    RegistryKey entry;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryPath(key).c_str(), 0, KEY_QUERY_VALUE, entry.receive());
    if (opened == ERROR_FILE_NOT_FOUND) return FileResult::done();
    if (opened != ERROR_SUCCESS) return resultOf(opened);
    // The value may grow between asking its size and reading it; then ask again.
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG status = RegQueryValueExA(entry.get(), valueName.c_str(), nullptr, &type, nullptr, &size);
    std::vector<char> data;
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (size >= MAXDWORD / 2) return FileResult::failed(ERROR_MORE_DATA);
        data.assign(static_cast<std::size_t>(size) + 1, '\0');  // a NUL even when the value has none
        DWORD got = size;
        status = RegQueryValueExA(entry.get(), valueName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                  &got);
        if (status == ERROR_MORE_DATA) {
            size = got > size ? got : size * 2 + 2;
            continue;
        }
        if (status == ERROR_SUCCESS) size = got;
        break;
    }
    if (status == ERROR_FILE_NOT_FOUND) {
        text = std::string();
        return FileResult::done();
    }
    if (status != ERROR_SUCCESS) return resultOf(status);
    text = type == REG_SZ || type == REG_EXPAND_SZ ? std::string(data.data(), strnlen(data.data(), size)) : std::string();
    return FileResult::done();
}

FileResult Win32Platform::writeEntry(const std::string& key, const std::vector<EntryValue>& values) {
    if (!isEntryName(key)) return FileResult::failed(ERROR_INVALID_NAME);
    RegistryKey entry;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, entryPath(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, entry.receive(), nullptr);
    if (status != ERROR_SUCCESS) return resultOf(status);
    // What an earlier install wrote and this one does not (a version the new
    // program no longer has) goes.
    for (const std::string& name : valueNames(entry.get())) {
        bool named = false;
        for (const EntryValue& value : values) named = named || sameName(name, value.name);
        if (!named && (status = RegDeleteValueA(entry.get(), name.c_str())) != ERROR_SUCCESS) return resultOf(status);
    }
    for (const EntryValue& value : values) {
        if (const std::string* text = std::get_if<std::string>(&value.data))
            status = RegSetValueExA(entry.get(), value.name.c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(text->c_str()), static_cast<DWORD>(text->size() + 1));
        else {
            const DWORD number = std::get<std::uint32_t>(value.data);
            status = RegSetValueExA(entry.get(), value.name.c_str(), 0, REG_DWORD,
                                    reinterpret_cast<const BYTE*>(&number), sizeof number);
        }
        if (status != ERROR_SUCCESS) return resultOf(status);
    }
    return FileResult::done();
}

FileResult Win32Platform::removeEntry(const std::string& key) {
    if (!isEntryName(key)) return FileResult::failed(ERROR_INVALID_NAME);
    RegistryKey list;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_QUERY_VALUE | DELETE, list.receive());
    if (status == ERROR_FILE_NOT_FOUND) return FileResult::done();
    if (status != ERROR_SUCCESS) return resultOf(status);
    status = RegDeleteKeyA(list.get(), key.c_str());
    return status == ERROR_FILE_NOT_FOUND ? FileResult::done() : resultOf(status);
}

CalendarDate Win32Platform::today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay};
}

}  // namespace setup
