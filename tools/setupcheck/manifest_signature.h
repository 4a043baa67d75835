#pragma once
// Whether a signed Setup.exe would load the package's Setup.ini: only with a
// Setup.ini.p7s beside it that verifies over its bytes and was made with
// Setup.exe's own signer's certificate.
#include <filesystem>
#include <optional>
#include <string>

namespace setupcheck {

// Setup.exe's reason for refusing the manifest (manifest_signature_role.h),
// or nothing when it loads it. `certificateTable` is the program's
// certificate table, as the PE header locates it. setupcheck.exe does not
// check (nothing).
std::optional<std::string> manifestSignatureProblem(const std::string& certificateTable,
                                                    const std::filesystem::path& manifest,
                                                    const std::filesystem::path& signature);

}  // namespace setupcheck
