#pragma once
// ANSI text (the process's code page) as UTF-16, for the functions that take
// wide strings only.
#include <string>

namespace setup::win {

// Wide text as the program keeps it. Its own traits make it a type of its own
// rather than std::wstring, whose members the standard library ships compiled
// all together (about 20 KB in a static program): this one gets only the
// members it uses.
struct WideTraits : std::char_traits<wchar_t> {};
using WideText = std::basic_string<wchar_t, WideTraits>;

// "" for empty text, for text longer than an int can count, and for text the
// code page cannot convert.
WideText ansiToWide(const std::string& ansiText);

}  // namespace setup::win
