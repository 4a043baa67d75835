// The fake's SHA-256 in the Windows builds of its users: Windows' own BCrypt.
#include <stdexcept>

#include "bcrypt_sha256.h"
#include "openssl_sha256.h"

namespace setup {

std::string sha256Hex(const std::string& bytes) {
    Sha256 hash;
    hash.add(bytes.data(), static_cast<unsigned long>(bytes.size()));
    std::string hex = hash.finishHex();
    if (hex.empty()) throw std::runtime_error("SHA-256 failed");
    return hex;
}

}  // namespace setup
