#pragma once
// The check of a package: its Setup.ini, read line by line with the engine's
// own rules, and the folder Setup.exe would copy the listed files from.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "setup_settings.h"

namespace setupcheck {

enum class Severity { Warning, Error };

struct Finding {
    std::size_t line = 1;
    Severity severity = Severity::Error;
    std::string text;
};

struct CheckReport {
    // The manifest as found (whatever the case of its name), or where it
    // should be when there is none.
    std::filesystem::path manifestPath;
    // In line order.
    std::vector<Finding> findings;
};

// Checks `manifestName` (a name inside `dir`) as Setup.exe started in `dir`
// would read it. Raises PackageError when `dir` itself cannot be read.
CheckReport checkPackage(const std::filesystem::path& dir, const std::string& manifestName = setup::kManifestName);

// "FILE:LINE: error: text", or "FILE: error: text" for line 0.
std::string formatFinding(const std::string& file, const Finding& finding);

// 0 with no findings, 1 with warnings only, 2 with any error.
int exitStatusFor(const std::vector<Finding>& findings);

}  // namespace setupcheck
