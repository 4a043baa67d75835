/*
 * Splits 100 into equal whole steps, one per counted file.
 */
#include "progress_step.h"

namespace setup {

int progressStep(std::int32_t fileCount) {
    if (fileCount == 0) return 0;
    // A count of 3 gives 33; counts above 100 give 0.
    return static_cast<int>(100.0 / static_cast<double>(fileCount));
}

}  // namespace setup
