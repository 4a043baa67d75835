#pragma once
// The outcome of one change to the file system: done, or failed with the
// operating system's error code, so that a user can be told why.
#include <cstdint>

namespace setup {

using SystemErrorCode = std::uint32_t;

// "No code": a failure that no system call reported (a refused entry, a file
// still there after a deletion that reported success).
constexpr SystemErrorCode kNoErrorCode = 0;
// The codes the engine and its fakes name.
constexpr SystemErrorCode kFileNotFound = 2;
constexpr SystemErrorCode kPathNotFound = 3;
constexpr SystemErrorCode kAccessDenied = 5;
constexpr SystemErrorCode kSharingViolation = 32;
constexpr SystemErrorCode kLockViolation = 33;
constexpr SystemErrorCode kFileExists = 80;
constexpr SystemErrorCode kFolderNotEmpty = 145;
constexpr SystemErrorCode kAlreadyExists = 183;

// Why a change was refused before Windows could fail it: a reason of this
// program's own, which no system code describes.
enum class Refusal {
    None,
    // The source file has more than one name (hard links): it may be another
    // file's data, one only administrators may read, under a name in the
    // package, and its copy would give those bytes to every user.
    SeveralNames,
    // The copy's bytes are not those the package was sealed with (its
    // SHA-256 differs): a damaged or changed package.
    ChangedContent,
};

class FileResult {
public:
    static FileResult done() { return FileResult(false, kNoErrorCode); }
    static FileResult failed(SystemErrorCode code) { return FileResult(true, code); }
    static FileResult refused(Refusal why) {
        FileResult result(true, kNoErrorCode);
        result.refusal_ = why;
        return result;
    }

    FileResult() = default;  // done
    explicit operator bool() const { return !failed_; }
    // kNoErrorCode when done, or when the failure came without a code.
    SystemErrorCode errorCode() const { return code_; }
    // Refusal::None unless refused().
    Refusal refusal() const { return refusal_; }

private:
    FileResult(bool failed, SystemErrorCode code) : failed_(failed), code_(code) {}

    bool failed_ = false;
    SystemErrorCode code_ = kNoErrorCode;
    Refusal refusal_ = Refusal::None;
};

}  // namespace setup
