#pragma once
// The check of a package: its Setup.ini, read line by line with the engine's
// own rules, and the folder Setup.exe would copy the listed files from.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "finding_list.h"
#include "setup_settings.h"

namespace setupcheck {

struct CheckReport {
    // The manifest as found (whatever the case of its name), or where it
    // should be when there is none.
    std::filesystem::path manifestPath;
    // The first kKeptFindings in line order (errors only, when asked so).
    std::vector<Finding> findings;
    // Every finding, kept or not.
    std::size_t errors = 0;
    std::size_t warnings = 0;
    // Warnings left out by FindingFilter::allowed.
    std::size_t allowed = 0;
    // Findings of the kind asked for that are counted but not kept.
    std::size_t notKept = 0;
    // The entries of the file list (MainExe included), as Setup.exe walks them.
    std::size_t entries = 0;
};

// Setup.exe pauses this long after each entry it copies.
constexpr double kSecondsPerEntry = 0.3;
// The progress bar moves by 100 / FileCount whole percent an entry: beyond
// this many entries that is 0.
constexpr std::size_t kLongestMovingList = 100;

// Checks `manifestName` (a name inside `dir`) as Setup.exe started in `dir`
// would read it. Raises PackageError when `dir` itself cannot be read. Memory
// stays the same whatever the number of entries: findings are kept up to a
// limit, and a line longer than any Windows path is looked at only once.
CheckReport checkPackage(const std::filesystem::path& dir, const std::string& manifestName = setup::kManifestName,
                         const FindingFilter& filter = {});

// "FILE:LINE: error: text [id]", or "FILE: error: text [id]" for line 0.
std::string formatFinding(const std::string& file, const Finding& finding);

// The exit statuses: 0 no errors (and, with warningsAsErrors, no warnings),
// 1 warnings with warningsAsErrors, 2 errors, 3 a command line that cannot be
// followed or a folder that cannot be read.
constexpr int kCleanStatus = 0;
constexpr int kWarningsStatus = 1;
constexpr int kErrorsStatus = 2;
constexpr int kUsageStatus = 3;

int exitStatusFor(const CheckReport& report, bool warningsAsErrors = false);

}  // namespace setupcheck
