// Stands in for the system's pause program (timeout.exe, which Wine lacks):
// appends its command line to "<its own path>.calls", one line a call, then
// sleeps a second, as "timeout /t 1" does.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    char self[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return 2;
    std::string line;
    for (int i = 1; i < argc; ++i) line += (i > 1 ? " " : "") + std::string(argv[i]);
    FILE* calls = std::fopen((std::string(self) + ".calls").c_str(), "ab");
    if (calls == nullptr) return 3;
    std::fprintf(calls, "%s\n", line.c_str());
    std::fclose(calls);
    Sleep(1000);
    return 0;
}
