#pragma once
// Manifest text as it is shown in a finding: a manifest may hold any bytes, and
// printing them raw could garble or drive the terminal.
#include <cstddef>
#include <string>

namespace setupcheck {

// Printable ASCII as it is; the characters of the manifest's code page in
// UTF-8, as the terminal shows them (when `decode` and the text converts);
// every other byte (control characters, DEL, bytes that are no character) as
// \xNN. Text longer than maxBytes is cut and "..." added, so that a line of
// any length gives a finding of bounded length.
std::string printable(const std::string& text, std::size_t maxBytes = 100, bool decode = true);

// printable(text) between single quotes.
std::string quoted(const std::string& text);

// UTF-8 text as the packager's editor shows it, between single quotes.
std::string quotedUtf8(const std::string& text);

}  // namespace setupcheck
