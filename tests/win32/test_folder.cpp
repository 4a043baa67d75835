/*
 * Gives tests fresh folders, whole-file access, tree removal and timed waiting on the real file
 * system. A TestFolder builds a unique path under the temporary folder, clears it through
 * removeAll, creates it, and clears it again when destroyed. Paths arrive as 8-bit strings; the
 * file streams and the removal go through fsPath to wide strings, while the other calls use the
 * ANSI functions directly.
 */
#include "test_folder.h"

#include <windows.h>

#include "module_path.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace setup_test {
namespace {

std::string tempFolder() {
    char buffer[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof buffer, buffer);
    // On success the length excludes the null and fits in MAX_PATH; a larger value is the size the
    // call would have needed, with no usable path in the buffer.
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    return std::string(buffer, length);
}

// The file system calls take 8-bit paths in the ANSI code page, like the program.
std::filesystem::path fsPath(const std::string& path) {
    // The byte count is passed explicitly, so the result counts no terminating null. An empty path
    // gives length 0 and ends as an empty path.
    int length = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0], length);
    return std::filesystem::path(wide);
}

}  // namespace

TestFolder::TestFolder(const std::string& nameHint) {
    static std::atomic<unsigned> counter{0};
    // The process id keeps test programs running side by side apart, and the counter separates
    // objects within one process: the first "links" folder of process 1234 ends in
    // "setup-links-1234-0\".
    path_ = tempFolder() + "setup-" + nameHint + "-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++) + "\\";
    // Process ids are reused, so an earlier run may have left a folder of this name, and
    // CreateDirectoryA fails on one that exists.
    removeAll(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
}

TestFolder::~TestFolder() { removeAll(path_); }

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(fsPath(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(fsPath(path), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool pathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

namespace {

// One pass over the tree on the Win32 calls, each entry tried once: what cannot
// go (a file another program still holds) stays. libstdc++'s remove_all was
// seen to spin for ever under Wine on a file that the batch file it had just
// run still held. A link is removed itself, never followed.
void removeTree(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Windows refuses to delete a read-only file or folder, so the flag is cleared first.
    if (attributes & FILE_ATTRIBUTE_READONLY) SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileW(path.c_str());
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name != L"." && name != L"..") removeTree(path + L"\\" + name);
            } while (FindNextFileW(search, &found));
            // The search must be closed before RemoveDirectoryW below, since an open search handle
            // keeps the folder in use.
            FindClose(search);
        }
    }
    if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
}

}  // namespace

void removeAll(const std::string& path) {
    // Trailing separators are cut because removeTree appends its own; the limit of 3 leaves a root
    // such as "C:\" whole.
    std::wstring wide = fsPath(path).wstring();
    while (wide.size() > 3 && (wide.back() == L'\\' || wide.back() == L'/')) wide.pop_back();
    removeTree(wide);
}

int timeScale() {
    const char* scale = std::getenv("GUI_TIME_SCALE");
    const int factor = scale ? std::atoi(scale) : 1;
    // Unset, zero, negative or non-numeric text all give 1, so a wait is never shortened to
    // nothing.
    return factor > 0 ? factor : 1;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout * timeScale();
    for (;;) {
        // Tested before the clock, so the condition is tried at least once even with a zero
        // timeout. With a scale of 4 the default 30 seconds become 120.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string besideThisProgram(const std::string& name) {
    const std::string self = setup::win::runningProgramPath();
    // Keeps the path up to and including the last backslash: "C:\t\run.exe" gives "C:\t\" plus the
    // name.
    return self.substr(0, self.find_last_of('\\') + 1) + name;
}

}  // namespace setup_test
