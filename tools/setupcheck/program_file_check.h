#pragma once
// The check of the package's own Setup.exe, which packagers add last: it must
// be the 32-bit Windows program, and it should carry a signature, or users
// meet the "Unknown publisher" prompt and SmartScreen's warning.
#include <filesystem>
#include <vector>

#include "manifest_check.h"

namespace setupcheck {

struct ProgramFileReport {
    // The Setup.exe found (whatever the case of its name); empty when the
    // package holds none yet, which is no finding.
    std::filesystem::path path;
    // Findings about the file as a whole: line 0.
    std::vector<Finding> findings;
};

// Raises PackageError when `dir` itself cannot be read.
ProgramFileReport checkProgramFile(const std::filesystem::path& dir);

}  // namespace setupcheck
