#pragma once
// The manifest's signature: a signed Setup.exe loads only a Setup.ini signed
// by its own publisher (Setup.ini.p7s beside it), so that whoever may change
// the package's folder cannot change what the signed program installs.
#include <optional>
#include <string>

namespace setup {

class ManifestSignatures {
public:
    virtual ~ManifestSignatures() = default;
    // Why this program may not load the manifest, in a few words ("its
    // signature Setup.ini.p7s is missing"); nothing when it may: this program
    // file carries no signature, or the signature beside the manifest
    // verifies over its exact bytes and was made with this program's
    // signer's certificate.
    virtual std::optional<std::string> manifestSignatureProblem(const std::string& manifestPath) = 0;
};

// The reasons Setup.exe gives, which setupcheck gives too.
extern const char* const kSignatureMissing;        // "Setup.ini.p7s is missing or cannot be read"
extern const char* const kSignatureDoesNotVerify;  // "its signature does not verify over its bytes"
extern const char* const kSignedByAnother;         // "it is signed with another certificate"

// "Setup.ini is not signed by the program's publisher (WHY). Nothing was
// loaded from it: obtain the package again from its publisher."
std::string manifestNotSignedMessage(const std::string& why);

}  // namespace setup
