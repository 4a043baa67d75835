#pragma once
// Helpers for tests that work on the real (Wine) file system: a fresh folder
// per test, removed afterwards, and whole-file reads and writes.
#include <chrono>
#include <functional>
#include <string>

namespace setup_test {

// A new empty folder under the temporary folder; removed with all its
// contents when the object goes.
class TestFolder {
public:
    explicit TestFolder(const std::string& nameHint = "t");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // The folder with its trailing "\".
    const std::string& path() const { return path_; }
    // path() + name.
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
bool pathExists(const std::string& path);
// Deletes a file or a folder with everything in it; no error when missing.
void removeAll(const std::string& path);

// The full path of a helper program built beside the running test program.
std::string besideThisProgram(const std::string& name);

// The tier's factor for every wait (GUI_TIME_SCALE, as the shell helpers
// read it: 1 on the twin, more under emulation).
int timeScale();

// Polls until the condition holds or the time is up (stretched by the
// tier's factor); true when it held.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace setup_test
