#pragma once
// Owns one search handle of FindFirstFile, which FindClose closes (not
// CloseHandle); INVALID_HANDLE_VALUE is its "no handle".
#include <windows.h>

#include <utility>

namespace setup {

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) noexcept : handle_(handle) {}
    ~FindHandle() {
        if (valid()) FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;

    bool valid() const noexcept { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const noexcept { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace setup
