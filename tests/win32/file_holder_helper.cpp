// Stands in for a virus scanner or an indexer: holds the file named by its
// first argument open, sharing it for reading only, for the milliseconds given
// by its second argument, then lets go. While held, the file can be neither
// written nor deleted. Exit code 0 once released, 2 when the file could not be
// opened, 1 for a bad command line.
#include <windows.h>

#include <cstdlib>

#include "kernel_handle.h"

int main(int argc, char** argv) {
    if (argc != 3) return 1;
    setup::KernelHandle held(
        CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.valid()) return 2;
    Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    return 0;
}
