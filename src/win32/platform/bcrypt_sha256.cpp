/*
 * Computes a SHA-256 digest through functions looked up in bcrypt.dll at run time. The constructor
 * opens the algorithm and creates the hash, add feeds it in any number of pieces, and finishHex
 * ends it. A missing function or a failed open leaves the hash handle null, and every later step
 * then reports failure. The function table is shared by all hashes.
 */
#include "bcrypt_sha256.h"

#include <bcrypt.h>

#include "system_library.h"
#include "text_rules.h"

namespace setup {
namespace {

struct BcryptFunctions {
    // Declared first, so it is loaded before the lookups below, which use it.
    SystemLibrary library{"bcrypt.dll"};
    decltype(&BCryptOpenAlgorithmProvider) open = library.find<decltype(&BCryptOpenAlgorithmProvider)>(
        "BCryptOpenAlgorithmProvider");
    decltype(&BCryptCloseAlgorithmProvider) close =
        library.find<decltype(&BCryptCloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider");
    decltype(&BCryptCreateHash) createHash = library.find<decltype(&BCryptCreateHash)>("BCryptCreateHash");
    decltype(&BCryptHashData) hashData = library.find<decltype(&BCryptHashData)>("BCryptHashData");
    decltype(&BCryptFinishHash) finishHash = library.find<decltype(&BCryptFinishHash)>("BCryptFinishHash");
    decltype(&BCryptDestroyHash) destroyHash = library.find<decltype(&BCryptDestroyHash)>("BCryptDestroyHash");

    bool complete() const { return open && close && createHash && hashData && finishHash && destroyHash; }
};

// Loaded once, kept to the program's end.
const BcryptFunctions& bcrypt() {
    static const BcryptFunctions functions;
    return functions;
}

constexpr ULONG kDigestBytes = 32;

}  // namespace

Sha256::Sha256() {
    const BcryptFunctions& api = bcrypt();
    if (!api.complete()) return;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(api.open(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0))) return;
    // Kept before the hash is created, so the destructor closes the algorithm even if that fails.
    algorithm_ = algorithm;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // No object buffer: BCrypt keeps the hash's state itself (Windows 7 on).
    if (BCRYPT_SUCCESS(api.createHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) hash_ = hash;
}

Sha256::~Sha256() {
    const BcryptFunctions& api = bcrypt();
    // The hash goes before the algorithm it was created from. With an incomplete function table
    // both handles are null, so no null function is called.
    if (hash_) api.destroyHash(hash_);
    if (algorithm_) api.close(algorithm_, 0);
}

bool Sha256::add(const void* bytes, unsigned long size) noexcept {
    if (!hash_ || failed_) return false;
    // BCryptHashData takes a non-const buffer but does not write to it.
    if (!BCRYPT_SUCCESS(bcrypt().hashData(hash_, static_cast<PUCHAR>(const_cast<void*>(bytes)), size, 0)))
        failed_ = true;
    return !failed_;
}

std::string Sha256::finishHex() noexcept {
    if (!hash_ || failed_) return "";
    UCHAR digest[kDigestBytes];
    failed_ = !BCRYPT_SUCCESS(bcrypt().finishHash(hash_, digest, kDigestBytes, 0));
    if (failed_) return "";
    return lowerHex(digest, kDigestBytes);
}

}  // namespace setup
