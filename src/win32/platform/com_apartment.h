#pragma once
// Owns the calling thread's membership of a single-threaded COM apartment. The
// shell's link object is apartment-threaded, so the window thread joins one
// before its first link and leaves it at exit. CoUninitialize is owed only
// when CoInitializeEx succeeded (S_FALSE, "already initialised", counts: it
// must be balanced too).
#include <objbase.h>

#include "shell_libraries.h"

namespace setup {

class ComApartment {
public:
    ComApartment() noexcept
        : initialised_(SUCCEEDED(shell::initialiseCom(COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (initialised_) shell::uninitialiseCom();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool initialised() const noexcept { return initialised_; }

private:
    bool initialised_;
};

}  // namespace setup
