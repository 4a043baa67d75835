#pragma once
// The seal of a package (package_seal.h): written by --seal and --init, and
// checked with the rest of the package, with Setup.exe's verdict.
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "finding_list.h"
#include "package_folder.h"

namespace setupcheck {

// Compares the seal with the files, as Setup.exe's Start and its copies
// would: the first mismatch Setup.exe would stop at, with its message, and
// the first file whose SHA-256 differs. Nothing for a manifest without one.
void checkSeal(FindingList& findings, PackageFolder& folder, PackageFolderServices& services,
               const std::string& manifestName, const std::string& sourceDir);

// Nothing was written.
class SealRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SealResult {
    std::filesystem::path manifestPath;
    std::size_t files = 0;
};

// Writes DIR's Setup.ini anew with its seal: the header and the list as they
// were (CR LF ended), the lines after the list up to an earlier seal, then
// the seal of every entry's file as it is now. Refuses a package that has
// errors besides a stale seal (an entry Setup.exe never copies, a missing
// file): fix them first. Written to a new file beside it and renamed over it.
SealResult sealPackage(const std::filesystem::path& dir);

}  // namespace setupcheck
