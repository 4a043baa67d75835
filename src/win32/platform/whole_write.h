#pragma once
// A whole buffer written to a file, however WriteFile splits it.
#include <windows.h>

#include <cstddef>

namespace setup::win {

// 0 when every byte was written; else the Windows error (ERROR_DISK_FULL for
// a write that succeeded with nothing written).
DWORD writeWhole(HANDLE file, const char* data, std::size_t size);

}  // namespace setup::win
