// Runs install or uninstall once over a generated file list and prints what it
// cost. Under callgrind only the procedure itself is counted (the program turns
// collection on around it), so `callgrind_annotate` totals are its
// instructions; run natively it prints the procedure's wall time and the
// process's peak memory.
//   engine_bench install|uninstall ENTRIES [LONG_LINE_BYTES]
// Prints: mode entries long_line_bytes handled elapsed_ns peak_rss_kb
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lean_view.h"
#include "procedures.h"
#include "setup_settings.h"
#include "streamed_platform.h"

namespace {

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || (std::strcmp(argv[1], "install") != 0 && std::strcmp(argv[1], "uninstall") != 0)) {
        std::fprintf(stderr, "usage: engine_bench install|uninstall ENTRIES [LONG_LINE_BYTES]\n");
        return 2;
    }
    const bool install = std::strcmp(argv[1], "install") == 0;
    setup::bench::ManifestShape shape;
    shape.entries = std::strtoull(argv[2], nullptr, 10);
    shape.longLineBytes = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 0;

    setup::bench::StreamedPlatform platform(shape, !install);
    setup::bench::LeanView view;
    setup::SetupSettings settings;
    setup::loadSettings(settings, view, platform);

    const auto start = std::chrono::steady_clock::now();
    CALLGRIND_TOGGLE_COLLECT;
    if (install)
        setup::install(settings, view, platform);
    else
        setup::uninstall(settings, view, platform);
    CALLGRIND_TOGGLE_COLLECT;
    const auto elapsed = std::chrono::steady_clock::now() - start;

    if (!view.finished) {
        std::fprintf(stderr, "engine_bench: the procedure did not finish: %s\n", view.lastMessage.c_str());
        return 1;
    }
    std::printf("%s %llu %llu %llu %lld %ld\n", argv[1], static_cast<unsigned long long>(shape.entries),
                static_cast<unsigned long long>(shape.longLineBytes),
                static_cast<unsigned long long>(install ? platform.copies : platform.deletions),
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()),
                peakRssKb());
    return 0;
}
