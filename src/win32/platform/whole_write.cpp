#include "whole_write.h"

#include <algorithm>

namespace setup::win {

DWORD writeWhole(HANDLE file, const char* data, std::size_t size) {
    // Steps of at most 16 MiB: a share on the network takes no larger write.
    const std::size_t kLargestStep = std::size_t{1} << 24;
    std::size_t done = 0;
    while (done < size) {
        const DWORD step = static_cast<DWORD>(std::min(size - done, kLargestStep));
        DWORD written = 0;
        if (!WriteFile(file, data + done, step, &written, nullptr)) return GetLastError();
        if (written == 0) return ERROR_DISK_FULL;
        done += written;
    }
    return 0;
}

}  // namespace setup::win
