// libstdc++ reports its own errors (a string asked to grow past its limit, an
// index out of range, memory that ran out) through these helpers. Its own
// definitions throw std::length_error and its kin, which keep their text in
// the old copy-on-write string: they bring that string and its exceptions into
// the program file (about 45 KB). These throw an exception with the same text
// instead, so the window's handler shows the same what() as before.
#include <bits/functexcept.h>

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>

namespace __gnu_cxx {
// libstdc++'s own small formatter, the one its out-of-range texts are made with.
int __snprintf_lite(char* buffer, std::size_t size, const char* format, va_list arguments);
}  // namespace __gnu_cxx

namespace {

// An error of the standard library, by its text; too long a text is cut.
class LibraryError : public std::exception {
public:
    explicit LibraryError(const char* text) noexcept {
        for (std::size_t i = 0; text != nullptr && text[i] != '\0' && i + 1 < sizeof text_; ++i) text_[i] = text[i];
    }
    const char* what() const noexcept override { return text_; }

private:
    char text_[256] = {};
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_logic_error(const char* text) { throw LibraryError(text); }
void __throw_length_error(const char* text) { throw LibraryError(text); }
void __throw_out_of_range(const char* text) { throw LibraryError(text); }
void __throw_invalid_argument(const char* text) { throw LibraryError(text); }

void __throw_out_of_range_fmt(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    __gnu_cxx::__snprintf_lite(text, sizeof text, format, arguments);
    va_end(arguments);
    throw LibraryError(text);
}

}  // namespace std
