#pragma once
// Where the start goes, for a measuring build only: built with
// -DSETUP_STARTUP_TRACE, each traceStartup(step) keeps the milliseconds since
// the process was created, and writeStartupTrace() appends them, one
// "step ms" line each, to startup-trace.txt in the current folder. In the
// product both are empty and nothing is kept or written.
#include <windows.h>

#ifdef SETUP_STARTUP_TRACE
#include <cstdio>
#endif

namespace setup::win {

#ifdef SETUP_STARTUP_TRACE

struct StartupMark {
    const char* step;
    double ms;
};

inline StartupMark (&startupMarks())[32] {
    static StartupMark marks[32];
    return marks;
}

inline int& startupMarkCount() {
    static int count = 0;
    return count;
}

inline double msSinceProcessCreated() {
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

inline void traceStartup(const char* step) {
    int& count = startupMarkCount();
    if (count < 32) startupMarks()[count++] = {step, msSinceProcessCreated()};
}

inline void writeStartupTrace() {
    if (std::FILE* file = std::fopen("startup-trace.txt", "a")) {
        for (int i = 0; i < startupMarkCount(); ++i)
            std::fprintf(file, "%s %.2f\n", startupMarks()[i].step, startupMarks()[i].ms);
        std::fprintf(file, "--\n");
        std::fclose(file);
    }
    startupMarkCount() = 0;
}

#else

inline void traceStartup(const char*) {}
inline void writeStartupTrace() {}

#endif

}  // namespace setup::win
