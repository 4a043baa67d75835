#pragma once
// ANSI text (the process's code page) as UTF-16, for the functions that take
// wide strings only.
#include <string>

namespace setup::win {

// "" for empty text, for text longer than an int can count, and for text the
// code page cannot convert.
std::wstring ansiToWide(const std::string& ansiText);

}  // namespace setup::win
