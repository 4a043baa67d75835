#pragma once
// Paths as Windows resolves them, in UTF-16.
#include <string>

#include "wide_text.h"

namespace setup {

// The absolute form of an 8-bit ANSI path as Windows resolves it (against
// the current directory, with "." and "..", either separator, trailing dots
// and spaces); "" when it has none.
win::WideText fullWidePath(const std::string& path);

}  // namespace setup
