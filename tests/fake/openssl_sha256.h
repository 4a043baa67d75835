#pragma once
// SHA-256 as the tests and the fake compute it (OpenSSL's libcrypto natively).
#include <string>

namespace setup {

// 64 lower-case hex digits.
std::string sha256Hex(const std::string& bytes);

}  // namespace setup
