/*
 * Keeps the stored progress between 0 and 100, whatever is passed.
 */
#include "lean_view.h"

#include <algorithm>

namespace setup::bench {

void LeanView::setProgress(int position) { position_ = std::clamp(position, 0, 100); }

}  // namespace setup::bench
