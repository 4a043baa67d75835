#pragma once
// The check behind ManifestSignatures: a program file that carries an
// Authenticode signature accepts a manifest only with a detached PKCS#7
// signature (Setup.ini.p7s) over its exact bytes, made with the program's own
// signer's certificate.
#include <optional>
#include <string>
#include <vector>

namespace setup {

// True when the running program's image has a certificate table (it was
// signed); read from the loaded image, so nothing is loaded to tell.
bool runningProgramIsSigned();

// Nothing when `manifest` may be loaded by a program signed as `programFile`,
// and then `verified` holds the bytes the signature was checked over; else
// why not, in a few words. crypt32 is loaded from the system folder.
std::optional<std::string> signatureProblem(const std::string& programFile, const std::string& manifest,
                                            const std::string& signature, std::vector<char>& verified);

}  // namespace setup
