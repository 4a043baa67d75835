/*
 * Streams a file through an OpenSSL digest context one mebibyte at a time and returns the digest
 * as hex text, or nothing as soon as a step fails.
 */
#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

#include "file_hash.h"
#include "text_rules.h"

namespace setupcheck {

std::optional<std::string> sha256OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // The context is freed on each of the early returns below as well as at the end.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || !EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr)) return std::nullopt;
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        if (in.bad()) return std::nullopt;
        if (!EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(in.gcount()))) return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_DigestFinal_ex(context.get(), digest, &length)) return std::nullopt;
    // For SHA-256 the length is 32 bytes, which gives 64 digits; the rest of the larger buffer is
    // never read.
    return setup::lowerHex(digest, length);
}

}  // namespace setupcheck
