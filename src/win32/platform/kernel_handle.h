#pragma once
// Owns one kernel object handle. Windows uses two "no handle" values: CreateFile
// reports failure as INVALID_HANDLE_VALUE, most other calls as NULL, so both
// count as empty here.
#include <windows.h>

#include <utility>

namespace setup {

class KernelHandle {
public:
    KernelHandle() noexcept = default;
    explicit KernelHandle(HANDLE handle) noexcept : handle_(handle) {}
    ~KernelHandle() { close(); }

    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    KernelHandle(KernelHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }

    bool valid() const noexcept { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const noexcept { return handle_; }

    // Closes now and reports whether the close succeeded; for a file written
    // to, a failed close can mean data that never reached the disk.
    bool close() noexcept {
        if (!valid()) return true;
        return CloseHandle(std::exchange(handle_, nullptr)) != FALSE;
    }

private:
    HANDLE handle_ = nullptr;
};

}  // namespace setup
