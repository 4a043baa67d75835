#pragma once
// SHA-256 through Windows' own BCrypt, loaded from the system folder on first
// use (never imported, so a program that hashes nothing never loads it).
#include <windows.h>

#include <memory>
#include <string>

namespace setup {

class Sha256 {
public:
    // valid() is false when BCrypt or its SHA-256 is not there.
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    bool valid() const noexcept { return hash_ != nullptr; }
    // False once any step failed; the digest is then "".
    bool add(const void* bytes, unsigned long size) noexcept;
    // 64 lower-case hex digits; "" after a failure. Ends the hash.
    std::string finishHex() noexcept;

private:
    void* algorithm_ = nullptr;
    void* hash_ = nullptr;
    bool failed_ = false;
};

}  // namespace setup
