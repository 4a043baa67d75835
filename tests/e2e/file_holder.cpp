// Holds a file open the way a running program or a virus scanner holds it:
// shared for reading only, so that no other program may write or delete it
// meanwhile. Two ways to use it:
//   file_holder FILE MILLISECONDS
//       lets the file go after that time (a scanner's short look);
//   file_holder FILE READY_FILE STOP_FILE
//       writes READY_FILE once it holds FILE and lets go once STOP_FILE exists,
//       or after two minutes, so that a failed test never leaves it behind.
// Exit code 0 once released, 1 when FILE could not be opened, 2 for a bad
// command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "kernel_handle.h"

namespace {

void waitForStopFile(const char* stopFile) {
    for (int waited = 0; waited < 1200 && GetFileAttributesA(stopFile) == INVALID_FILE_ATTRIBUTES; ++waited)
        Sleep(100);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: file_holder FILE MILLISECONDS | file_holder FILE READY_FILE STOP_FILE\n");
        return 2;
    }
    const setup::KernelHandle held(
        CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held.valid()) {
        std::fprintf(stderr, "file_holder: cannot open %s (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    if (argc == 3) {
        Sleep(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
        return 0;
    }
    const setup::KernelHandle ready(
        CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    waitForStopFile(argv[3]);
    return 0;
}
