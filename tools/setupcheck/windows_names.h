#pragma once
// Windows' name rules in setupcheck's words, for the names a manifest writes:
// the program name, the install folder's folders and the file-list entries.
// The rules are the engine's (path_rules.h).
#include <optional>
#include <string>

namespace setupcheck {

// Why Windows would refuse or change one file or folder name (no separators in
// it), in words, or nullopt when the name is fine: empty, a character such as
// < > : " | ? * or a control character, a trailing dot or space (Windows drops
// them, so the name on disk differs from the one written), or a reserved
// device name such as CON or LPT0, with or without an extension.
std::optional<std::string> nameProblem(const std::string& name);

// The text with ASCII letters in lower case: Windows compares names without
// regard to case (the ANSI code page's own letters are left as they are).
std::string asciiLowerCase(std::string text);

// The first byte outside 7-bit ASCII, or npos. Such bytes mean different
// characters under different ANSI code pages.
std::size_t firstNonAsciiByte(const std::string& text);

}  // namespace setupcheck
