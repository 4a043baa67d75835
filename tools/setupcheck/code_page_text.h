#pragma once
// Manifest text between the ANSI code page Setup.exe reads it in and UTF-8,
// the form Linux file names and terminals use. The code page is the one
// setupcheck was told (1252 unless --code-page N).
#include <optional>
#include <string>

namespace setupcheck {

// The code page manifests are read in; 1252 until set.
int manifestCodePage();
// True for 65001: Windows set to UTF-8 as its ANSI code page.
bool manifestCodePageIsUtf8();
// Sets it, and the path rules' idea of lead bytes with it. False when this
// host cannot convert that code page, or the path rules do not know its
// double-byte characters.
bool setManifestCodePage(int codePage);

// The code-page text as UTF-8; nullopt when a byte (or pair) is no character
// of the code page.
std::optional<std::string> codePageToUtf8(const std::string& text, int codePage = manifestCodePage());

// UTF-8 text in the code page; nullopt when a character is missing from it,
// and then `missing` holds the first such character (as UTF-8).
std::optional<std::string> utf8ToCodePage(const std::string& utf8, std::string* missing = nullptr,
                                          int codePage = manifestCodePage());

// True for text that holds a byte above 127 and is valid UTF-8 throughout:
// almost never true of code-page text, and what an editor saving UTF-8 writes.
bool isUtf8WithNonAscii(const std::string& text);

}  // namespace setupcheck
