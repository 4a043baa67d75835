#pragma once
// How far the progress bar moves per file-list entry.
#include <cstdint>

namespace setup {

// The integer part of 100 / FileCount, worked out in floating point and cut
// toward zero, so that it depends on the count written in the manifest and
// never on the real number of entries. A count of 0 leaves the bar where it is.
int progressStep(std::int32_t fileCount);

}  // namespace setup
