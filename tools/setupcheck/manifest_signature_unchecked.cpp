// setupcheck.exe leaves the manifest's signature to the Linux build, which
// checks it with OpenSSL.
#include "manifest_signature.h"

namespace setupcheck {

std::optional<std::string> manifestSignatureProblem(const std::string&, const std::filesystem::path&,
                                                    const std::filesystem::path&) {
    return std::nullopt;
}

}  // namespace setupcheck
