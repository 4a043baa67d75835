/*
 * Hashes a file in pieces of one mebibyte, so memory use stays the same for a file of any size,
 * and turns each failure into an empty result.
 */
#include <fstream>
#include <vector>

#include "bcrypt_sha256.h"
#include "file_hash.h"

namespace setupcheck {

std::optional<std::string> sha256OfFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    setup::Sha256 hash;
    if (!in || !hash.valid()) return std::nullopt;
    std::vector<char> buffer(1 << 20);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read comes up short and ends the loop, but gcount still tells how many bytes it
        // brought, so the tail is hashed too.
        if (in.bad() || !hash.add(buffer.data(), static_cast<unsigned long>(in.gcount()))) return std::nullopt;
    }
    std::string hex = hash.finishHex();
    if (hex.empty()) return std::nullopt;
    return hex;
}

}  // namespace setupcheck
