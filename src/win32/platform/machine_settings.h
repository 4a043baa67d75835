#pragma once
// The machine's own settings (HKEY_LOCAL_MACHINE, writable by administrators
// only), read one way for every caller. A 32-bit program is shown Program
// Files (x86) as Program Files, so the values come from the 64-bit view of
// the registry.
#include <string>

namespace setup {

// The system's own Windows folder ("" when it cannot be read).
std::string systemWindowsFolder();

// A folder value of the key: a string, or an expandable string whose
// %SystemDrive% and %SystemRoot% are filled in from the system's own Windows
// folder, never from the environment, which the user controls. "" when the
// value is missing, of another type or names any other variable.
std::string machineFolderSetting(const std::string& key, const char* value);

}  // namespace setup
