#pragma once
// Writes a starting Setup.ini from the files of a package folder.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "manifest_check.h"

namespace setupcheck {

struct InitRequest {
    std::filesystem::path dir;
    std::string title;
    std::string programName;
    std::string installDir;
    std::string mainExe;
    bool force = false;
    // Which warnings of the check of the new manifest are handed back.
    FindingFilter filter = {};
};

// Nothing was written. `findings` holds the check of the manifest that would
// have been written, when that is why.
class InitRefused : public std::runtime_error {
public:
    explicit InitRefused(const std::string& message, std::vector<Finding> findings = {})
        : std::runtime_error(message), findings(std::move(findings)) {}
    std::vector<Finding> findings;
};

struct InitResult {
    std::filesystem::path manifestPath;
    std::size_t fileCount = 0;
    // What was left out of the list, and why: each sub-folder once, with the
    // number of files in it.
    std::vector<std::string> notes;
    // The files in the source folder that the list leaves out (those of its
    // sub-folders and the special files); Setup.exe's own two are not counted.
    std::size_t filesLeftOut = 0;
    // The warnings of the check of the manifest written (it has no errors).
    std::vector<Finding> warnings;
};

// The manifest lines: title, name, the install folder with its trailing "\",
// the count, the main program, then the other files of the source folder
// (DIR\NAME when it exists, else DIR) in name order. It is written to a new
// file beside Setup.ini, checked, and only then renamed to Setup.ini, so that
// no half-written manifest, nor one with errors, ever takes that name; one with
// warnings only is written and its warnings returned. An existing
// Setup.ini is replaced only with `force`. The values and file names are
// written in the manifest's code page (UTF-8 ones converted); a character the
// code page lacks is refused by name. Raises InitRefused.
InitResult writeInitialManifest(const InitRequest& request);

}  // namespace setupcheck
