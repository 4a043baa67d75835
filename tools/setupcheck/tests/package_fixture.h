#pragma once
// A package folder made in a fresh temporary folder for one test, removed with
// it. Names use "/" between parts, as host paths.
#include <filesystem>
#include <initializer_list>
#include <string>

namespace setupcheck::testing {

class TemporaryPackage {
public:
    TemporaryPackage();
    ~TemporaryPackage();
    TemporaryPackage(const TemporaryPackage&) = delete;
    TemporaryPackage& operator=(const TemporaryPackage&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Writes the bytes, creating the folders on the way.
    void file(const std::string& relative, const std::string& bytes = "x") const;
    void folder(const std::string& relative) const;
    std::string read(const std::string& relative) const;
    // The names directly in the package folder, sorted.
    std::string listing() const;

private:
    std::filesystem::path root_;
};

// The lines, each ended by CR LF, as a packager's editor on Windows writes them.
std::string crlfLines(std::initializer_list<std::string> lines);

}  // namespace setupcheck::testing
