// Times programs from their start to their main window being shown and drawn, in turns
// (A B A B ...) so that both see the same machine, and prints each program's
// median. The window is the visible top-level window with the given caption
// that belongs to the started process, timed once it answers a message (its
// first paint done, its message loop running); the probe then closes it with WM_CLOSE
// (ending the process if it does not go) before the next start.
//   startup_probe RUNS CAPTION WORKING_FOLDER PROGRAM...
// Prints one line per program: median_ms min_ms max_ms PROGRAM
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD processId;
    const char* caption;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM param) {
    Search& search = *reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[256] = "";
    if (owner == search.processId && IsWindowVisible(window) && GetWindowTextA(window, text, sizeof text) &&
        std::string(text) == search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from start to window, or a negative value when it never came.
double timeOneStart(const std::string& program, const char* caption, const char* folder) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string commandLine = "\"" + program + "\"";
    const double start = nowMs();
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return -1;
    Search search{process.dwProcessId, caption, nullptr};
    double elapsed = -1;
    while (nowMs() - start < 30000) {
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found) {
            // Shown is not yet drawn: a program paints its first frame and
            // only then reads its messages, so the window answering a message
            // is the same end point for every program: shown, drawn and ready.
            DWORD_PTR ignored = 0;
            if (SendMessageTimeoutA(search.found, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &ignored))
                elapsed = nowMs() - start;
            break;
        }
        if (WaitForSingleObject(process.hProcess, 1) == WAIT_OBJECT_0) break;  // ended without a window
    }
    if (search.found) PostMessageA(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: startup_probe RUNS CAPTION WORKING_FOLDER PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const char* caption = argv[2];
    const char* folder = argv[3];
    const std::vector<std::string> programs(argv + 4, argv + argc);
    std::vector<std::vector<double>> times(programs.size());

    // One start of each first, unmeasured: the first start of any program
    // pays for loading Wine's own libraries.
    for (const std::string& program : programs) timeOneStart(program, caption, folder);
    for (int run = 0; run < runs; ++run) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const double ms = timeOneStart(programs[i], caption, folder);
            if (ms < 0) {
                std::fprintf(stderr, "startup_probe: no window \"%s\" from %s\n", caption, programs[i].c_str());
                return 1;
            }
            times[i].push_back(ms);
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::vector<double>& t = times[i];
        std::sort(t.begin(), t.end());
        std::printf("%.1f %.1f %.1f %s\n", t[t.size() / 2], t.front(), t.back(), programs[i].c_str());
    }
    return 0;
}
