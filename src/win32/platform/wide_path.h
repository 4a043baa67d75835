#pragma once
// Paths as Windows resolves them, in UTF-16.
#include <string>

#include "wide_text.h"

namespace setup {

// The absolute form of an 8-bit ANSI path as Windows resolves it (against
// the current directory, with "." and "..", either separator, trailing dots
// and spaces); "" when it has none.
win::WideText fullWidePath(const std::string& path);

// True when the absolute path `full` lies below the folder `folder` (which
// may end with separators), compared the way file systems compare names:
// ordinally, case folded. The folder itself does not count.
bool liesInside(const win::WideText& full, win::WideText folder);

}  // namespace setup
