/*
 * Reads a string value from the machine's registry and replaces the names between percent signs
 * with text cut from the system's Windows folder. Failure at either stage comes out as an empty
 * string, so a caller has one result to test.
 */
#include "machine_settings.h"

#include <windows.h>

#include "registry_key.h"
#include "text_rules.h"

namespace setup {
namespace {

// The value as stored, "" when it is missing or no string.
std::string machineValue(const std::string& key, const char* value) {
    RegistryKey opened;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, opened.receive()) !=
        ERROR_SUCCESS)
        return {};
    const std::optional<RegistryValue> stored = readRegistryValue(opened.get(), value);
    // Both string types take the same path afterwards, so %SystemRoot% is filled in even in a
    // plain REG_SZ.
    if (!stored || (stored->type != REG_SZ && stored->type != REG_EXPAND_SZ)) return {};
    return stored->data;
}

}  // namespace

std::string systemWindowsFolder() {
    char path[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryA(path, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, which fails the upper
    // bound.
    return length != 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

namespace {

// With Windows in C:\Windows, "%SystemDrive%\Apps" becomes "C:" plus "\Apps". An unpaired % or an
// unknown name empties the whole result, so no half-expanded path gets out.
std::string withSystemNamesExpanded(const std::string& value) {
    const std::string windows = systemWindowsFolder();
    std::string expanded;
    std::size_t from = 0;
    for (std::size_t open; (open = value.find('%', from)) != std::string::npos;) {
        const std::size_t close = value.find('%', open + 1);
        if (close == std::string::npos) return {};
        const std::string name = value.substr(open + 1, close - open - 1);
        expanded += value.substr(from, open - from);
        if (sameIgnoringAsciiCase(name, "SystemDrive") && windows.size() >= 2)
            expanded += windows.substr(0, 2);
        else if (sameIgnoringAsciiCase(name, "SystemRoot") && !windows.empty())
            expanded += windows;
        else
            return {};
        from = close + 1;
    }
    return expanded + value.substr(from);
}

}  // namespace

std::string machineFolderSetting(const std::string& key, const char* value) {
    return withSystemNamesExpanded(machineValue(key, value));
}

}  // namespace setup
