#pragma once
// The settings built from the manifest "Setup.ini" when the window is created
// (its layout: manifest_layout.h).
#include <cstdint>
#include <string>

#include "file_roles.h"
#include "manifest_layout.h"
#include "procedure_roles.h"
#include "setup_view.h"

namespace setup {

struct SetupSettings {
    std::string TitleText;
    std::string ProgramName;
    std::string SourceDir;  // always ends with "\" once loaded
    std::string InstallDir;
    std::int32_t FileCount = 0;
    std::string MainExe;
    // The folder the program started in, with its trailing "\\": the manifest
    // (read at load, listed and kept by install) is named from it, never
    // through the current directory, which later steps may change.
    std::string StartDir;
    // True only when every step of loading ran: a manifest was found and read
    // without error. Install and uninstall refuse to run otherwise.
    bool loaded = false;
};

// Records the current directory as StartDir and fills the settings from
// "Setup.ini" there, showing the install folder in the path box and the title
// in the banner. Without a manifest it does nothing. Errors (read errors, an
// install folder or main program that could lead outside the install folder, a
// bad line 4) are raised, and the fields read before them keep their values.
void loadSettings(SetupSettings& settings, SetupView& view, const SettingsSources& sources);

// The folder the files are copied from: DIR\ProgramName\ when that folder exists,
// otherwise DIR\ itself.
std::string sourceFolderFor(const std::string& currentDir, const std::string& programName,
                            FileLookup& files);

}  // namespace setup
