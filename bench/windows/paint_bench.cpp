// Paints the real main window on its ready page again and again and prints
// what each whole repaint costs: its time, and the GDI objects the process
// holds before and after all the repaints (a paint that leaks or hoards shows
// as a growing count). Run from a folder with a Setup.ini, like Setup.exe.
//   paint_bench [REPAINTS]
// Prints: paint_ms <median> <min> <max>, then gdi_objects <before> <after>.
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "com_apartment.h"
#include "machine_setup_lock.h"
#include "main_window.h"
#include "run_log.h"
#include "run_session.h"
#include "win32_platform.h"

namespace {

double nowMs() {
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The GDI objects this process holds. Windows counts them for
// GetGuiResources; Wine does not (it answers 0), but it keeps them in the
// process's GDI handle table, whose address the process environment block
// holds as on Windows: an entry is in use while its first word (the object)
// is set.
unsigned long liveGdiObjects() {
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return counted;
    struct HandleEntry {
        std::uint64_t object;
        std::uint32_t owner;
        std::uint32_t type;
        std::uint64_t user;
    };
    constexpr std::size_t kEntries = 0x10000;
    constexpr std::size_t kTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process, sizeof process, nullptr) != 0)
        return 0;
    const auto* peb = reinterpret_cast<const unsigned char*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<const HandleEntry* const*>(peb + kTableOffset);
    if (!table) return 0;
    unsigned long used = 0;
    for (std::size_t i = 0; i < kEntries; ++i)
        if (table[i].object) ++used;
    return used;
}

void handlePendingMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    setup::ComApartment apartment;
    setup::Win32Platform platform;
    setup::MachineSetupLock lock;
    setup::NoLog log;
    setup::RunSession session(platform, lock, log, setup::Attendance::Clicked);
    setup::MainWindow window(platform, session);
    if (!window.create({})) {
        std::fprintf(stderr, "paint_bench: no window\n");
        return 1;
    }
    window.show();
    handlePendingMessages();

    // The whole window, every control, painted before the call returns.
    auto repaint = [&] {
        RedrawWindow(window.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    };
    for (int i = 0; i < 3; ++i) repaint();  // the first paints make what later ones keep
    const unsigned long before = liveGdiObjects();
    std::vector<double> times;
    for (int i = 0; i < repaints; ++i) {
        const double start = nowMs();
        repaint();
        times.push_back(nowMs() - start);
    }
    const unsigned long after = liveGdiObjects();
    std::sort(times.begin(), times.end());
    std::printf("paint_ms %.3f %.3f %.3f\n", times[times.size() / 2], times.front(), times.back());
    std::printf("gdi_objects %lu %lu\n", before, after);
    return 0;
}
