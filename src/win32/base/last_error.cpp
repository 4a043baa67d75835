/*
 * Throws GetLastError's code, so call it before another Windows call overwrites it.
 */
#include "last_error.h"

#include <windows.h>

#include "setup_error.h"

namespace setup::win {

void throwLastError() { throw ioError(static_cast<int>(GetLastError())); }

}  // namespace setup::win
