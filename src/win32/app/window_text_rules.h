#pragma once
// Pure text and number rules of the window, kept free of Windows headers so
// that they can be tested anywhere.
#include <string>

#include "ansi_code_page.h"

namespace setup {

// The program file's name without its folder and its extension:
// "C:\Apps\SETUP.EXE" gives "SETUP". The path is read in the given code page.
// The caller lower-cases all but the first character in the system's code page.
std::string programStem(const std::string& programPath, const AnsiCodePage& codePage = ansiCodePage());

// The text of the error box: a full stop is appended when the last character's
// code lies above that of "." (letters and digits do; "!" and a space do not).
std::string errorBoxText(const std::string& message);

// The progress bar's range is 0 to 100; every position it is given is clamped.
constexpr int kProgressMin = 0;
constexpr int kProgressMax = 100;
int clampProgress(int position);

}  // namespace setup
