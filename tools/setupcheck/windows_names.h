#pragma once
// The rules Windows applies to file and folder names, for the names a manifest
// writes: the program name, the install folder and the file-list entries.
#include <optional>
#include <string>
#include <vector>

namespace setupcheck {

// Why Windows would refuse or change one file or folder name (no separators in
// it), or nullopt when the name is fine: empty, a character such as < > : " | ?
// * or a control character, a trailing dot or space (Windows drops them, so the
// name on disk differs from the one written), or a reserved device name such
// as CON or LPT1, with or without an extension.
std::optional<std::string> nameProblem(const std::string& name);

// The parts of a path between "\" and "/" (Windows takes both as separators),
// empty parts included.
std::vector<std::string> pathComponents(const std::string& path);

// "C:\..." (or "C:/...") and UNC paths ("\\server\share\..."). "C:App" (the
// drive's current folder) and "\App" (the current drive's root) are relative.
bool isAbsoluteWindowsPath(const std::string& path);

// The text with ASCII letters in lower case: Windows compares names without
// regard to case (the ANSI code page's own letters are left as they are).
std::string asciiLowerCase(std::string text);

// The first byte outside 7-bit ASCII, or npos. Such bytes mean different
// characters under different ANSI code pages.
std::size_t firstNonAsciiByte(const std::string& text);

}  // namespace setupcheck
