/*
 * Hashes the whole string in one EVP_Digest call, then hex-encodes just the bytes reported
 * written; a failed digest throws std::runtime_error.
 */
#include "openssl_sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "text_rules.h"

namespace setup {

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        throw std::runtime_error("SHA-256 failed");
    return setup::lowerHex(digest, length);
}

}  // namespace setup
