#pragma once
// SHA-256 of a file of the package, read from the host: OpenSSL's libcrypto
// on Linux, Windows' own BCrypt in setupcheck.exe.
#include <filesystem>
#include <optional>
#include <string>

namespace setupcheck {

// 64 lower-case hex digits; nothing when the file cannot be read whole.
std::optional<std::string> sha256OfFile(const std::filesystem::path& file);

}  // namespace setupcheck
