#pragma once
// A package folder as Setup.exe would see it, read from the host: names are
// written the Windows way ("\" or "/" between parts) and match files whatever
// their case, as Windows file names do.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "file_roles.h"
#include "text_file_roles.h"

namespace setupcheck {

// The package folder itself cannot be read: no finding can be made.
class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Lookup {
    enum class Kind { Missing, File, Folder, Other };
    Kind kind = Kind::Missing;
    std::filesystem::path path;  // the host path found (empty when missing)
    // More than one name matches apart from case (possible on Linux only); a
    // Windows folder would hold just one of them.
    std::vector<std::string> sameNameApartFromCase;
};

class PackageFolder {
public:
    // Raises PackageError when `dir` is not a folder that can be listed.
    explicit PackageFolder(const std::filesystem::path& dir);

    const std::filesystem::path& root() const { return root_; }
    // The folder as Setup.exe's current directory: the text that the engine's
    // rules join names to, and that find() strips off again.
    const std::string& rootText() const { return rootText_; }

    // A name relative to the folder, or a path that starts with rootText().
    Lookup find(const std::string& windowsPath);

private:
    // The names in one host folder, listed once, by their case-folded form:
    // each as 8-bit text and as the host's own name.
    using FoldedNames = std::multimap<std::string, std::pair<std::string, std::filesystem::path>>;
    const FoldedNames* namesIn(const std::filesystem::path& folder);

    std::filesystem::path root_;
    std::string rootText_;
    std::map<std::filesystem::path, std::unique_ptr<FoldedNames>> listed_;
};

// The roles that the engine's manifest rules read through (file and folder
// tests, the current directory, reading a text file), over a PackageFolder.
// setupcheck only looks, so it plays no role that changes anything.
class PackageFolderServices : public setup::FileLookup, public setup::TextFileReader {
public:
    explicit PackageFolderServices(PackageFolder& folder) : folder_(folder) {}

    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    std::string currentDirectory() override { return folder_.rootText(); }
    std::unique_ptr<setup::LineSplitter> openTextFile(const std::string& path) override;

private:
    PackageFolder& folder_;
};

}  // namespace setupcheck
