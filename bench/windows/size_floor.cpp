// The smallest static Win32 C++ program that uses std::string and exceptions:
// what any program of ours costs before it does anything of its own.
#include <windows.h>

#include <stdexcept>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const std::string text(commandLine);
    try {
        if (text.empty()) throw std::runtime_error("no arguments");
    } catch (const std::exception& error) {
        MessageBoxA(nullptr, error.what(), text.c_str(), MB_OK);
    }
    return 0;
}
