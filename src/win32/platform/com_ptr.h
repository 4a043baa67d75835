#pragma once
// Owns one reference to a COM interface.
#include <unknwn.h>

#include <utility>

namespace setup {

template <class Interface>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ~ComPtr() { reset(); }

    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    Interface* get() const noexcept { return ptr_; }
    Interface* operator->() const noexcept { return ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }

    // For CoCreateInstance and QueryInterface, which hand the reference out
    // through a void**.
    void** receive() noexcept {
        reset();
        return reinterpret_cast<void**>(&ptr_);
    }

private:
    void reset() noexcept {
        if (ptr_ != nullptr) std::exchange(ptr_, nullptr)->Release();
    }

    Interface* ptr_ = nullptr;
};

}  // namespace setup
