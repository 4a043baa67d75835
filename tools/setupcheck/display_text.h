#pragma once
// Manifest text as it is shown in a finding: a manifest may hold any bytes, and
// printing them raw could garble or drive the terminal.
#include <cstddef>
#include <string>

namespace setupcheck {

// Printable ASCII as it is; every other byte (control characters, DEL, bytes
// of the ANSI code page) as \xNN. Text longer than maxBytes is cut and "..."
// added, so that a line of any length gives a finding of bounded length.
std::string printable(const std::string& text, std::size_t maxBytes = 100);

// printable(text) between single quotes.
std::string quoted(const std::string& text);

}  // namespace setupcheck
