/*
 * Resolves Windows paths inside a package folder on the host's file system, matching names
 * whatever their case. PackageFolder::find walks a path one component at a time and takes the
 * names from namesIn, which lists a folder once and keeps the result as long as the object lives.
 * A name added to a folder after its listing is therefore not found; a new PackageFolder is needed
 * to see it. PackageFolderServices answers the engine's questions about files and folders through
 * the same lookup.
 */
#include "package_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ansi_path.h"
#include "display_text.h"
#include "setup_error.h"
#include "path_rules.h"
#include "windows_names.h"

namespace fs = std::filesystem;

namespace setupcheck {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Binary mode hands over CR LF and control characters unchanged, leaving line splitting to the
// engine's own rules.
FilePtr openForReading(const fs::path& path) {
#ifdef _WIN32
    return FilePtr(_wfopen(path.c_str(), L"rb"));
#else
    return FilePtr(std::fopen(path.c_str(), "rb"));
#endif
}

// The manifest's bytes, as Setup.exe reads them; read errors raise.
class HostFileSource : public setup::ByteSource {
public:
    explicit HostFileSource(FilePtr file) : file_(std::move(file)) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t got = std::fread(buffer, 1, size, file_.get());
        // Raised only when nothing was read: bytes that arrive before an error are handed over
        // first. A plain 0 means the end of the file.
        if (got == 0 && std::ferror(file_.get())) throw setup::SetupError(std::strerror(errno));
        return got;
    }

private:
    FilePtr file_;
};

// Works on the text of the path alone and resolves no links: from "/tmp", "a/../pkg/" becomes
// "/tmp/pkg".
fs::path normalizedRoot(const fs::path& dir) {
    std::error_code ec;
    fs::path root = fs::absolute(dir, ec);
    if (ec) throw PackageError("cannot read the folder " + quoted(ansiText(dir)) + ": " + ec.message());
    root = root.lexically_normal();
    // "/tmp/pkg/" has an empty last part; the engine appends its own "\".
    if (!root.has_filename() && root != root.root_path()) root = root.parent_path();
    return root;
}

}  // namespace

PackageFolder::PackageFolder(const fs::path& dir) : root_(normalizedRoot(dir)), rootText_(ansiText(root_)) {
    std::error_code ec;
    const fs::file_status status = fs::status(root_, ec);
    if (!fs::exists(status)) throw PackageError("no folder " + quoted(ansiText(dir)));
    if (!fs::is_directory(status)) throw PackageError(quoted(ansiText(dir)) + " is not a folder");
    // Opened only to fail early when the folder exists but cannot be listed; namesIn makes its own
    // listing later.
    fs::directory_iterator listing(root_, ec);
    if (ec) throw PackageError("cannot read the folder " + quoted(ansiText(dir)) + ": " + ec.message());
}

// Null means that the folder could not be listed in full. That answer is remembered too, so the
// listing is not tried again.
const PackageFolder::FoldedNames* PackageFolder::namesIn(const fs::path& folder) {
    auto known = listed_.find(folder);
    if (known != listed_.end()) return known->second.get();

    std::unique_ptr<FoldedNames> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (!ec) {
        names = std::make_unique<FoldedNames>();
        for (; it != fs::directory_iterator(); it.increment(ec)) {
            if (ec) break;
            const std::string name = ansiText(it->path().filename());
            // The lower-case name is the key, and names that differ only in case are kept side by
            // side: "Data.cab" and "DATA.CAB" both stand under "data.cab".
            names->emplace(asciiLowerCase(name), std::make_pair(name, it->path().filename()));
        }
        // A listing cut short by an error is not trusted: exact names are then
        // looked up one by one.
        if (ec) names.reset();
    }
    return listed_.emplace(folder, std::move(names)).first->second.get();
}

// With the root "/tmp/pkg", the path "/tmp/pkg\App\a.dll" leaves "\App\a.dll", walked as "App" and
// then "a.dll". A path that does not begin with the root's text is taken as relative to it.
Lookup PackageFolder::find(const std::string& windowsPath) {
    const bool underRoot = windowsPath.compare(0, rootText_.size(), rootText_) == 0;
    const std::string relative = underRoot ? windowsPath.substr(rootText_.size()) : windowsPath;

    Lookup result;
    fs::path current = root_;
    std::error_code ec;
    for (const std::string_view partView : setup::pathComponents(relative)) {
        const std::string part(partView);
        // Leading or doubled separators give empty parts. A path of nothing else resolves to the
        // root folder itself.
        if (part.empty()) continue;
        std::vector<std::pair<std::string, fs::path>> found;
        const FoldedNames* names = namesIn(current);
        if (names) {
            const auto [first, last] = names->equal_range(asciiLowerCase(part));
            for (auto it = first; it != last; ++it) found.push_back(it->second);
            // The listing has no such name: no need to ask the disk again.
            if (found.empty()) return Lookup{};
        }
        // Sorting makes the choice independent of the order in which the disk lists names: for
        // "readme.txt", "README.TXT" comes before "Readme.txt" and is taken.
        std::sort(found.begin(), found.end());
        // The exact name wins; otherwise the first that differs only in case.
        const auto exact = std::find_if(found.begin(), found.end(), [&](const auto& name) { return name.first == part; });
        // No match at this point means that there was no listing, so the part is tried on the disk
        // exactly as spelled.
        const fs::path chosen = exact != found.end() ? exact->second
                                : found.empty()      ? hostPath(part)
                                                     : found.front().second;
        std::vector<std::string> matches;
        for (const auto& name : found) matches.push_back(name.first);
        // Set anew for each component, so what the caller gets concerns the last one; a single
        // match leaves it empty.
        result.sameNameApartFromCase = matches.size() > 1 ? matches : std::vector<std::string>{};
        current /= chosen;
        // Follows links, so a link to nothing counts as not found.
        if (!fs::exists(fs::status(current, ec))) return Lookup{};
    }

    const fs::file_status status = fs::status(current, ec);
    result.path = current;
    if (fs::is_regular_file(status)) {
        result.kind = Lookup::Kind::File;
    } else if (fs::is_directory(status)) {
        result.kind = Lookup::Kind::Folder;
    } else {
        result.kind = Lookup::Kind::Other;
    }
    return result;
}

bool PackageFolderServices::fileExists(const std::string& path) {
    return folder_.find(path).kind == Lookup::Kind::File;
}

bool PackageFolderServices::folderExists(const std::string& path) {
    return folder_.find(path).kind == Lookup::Kind::Folder;
}

std::unique_ptr<setup::LineSplitter> PackageFolderServices::openTextFile(const std::string& path) {
    const Lookup found = folder_.find(path);
    if (found.kind != Lookup::Kind::File) throw setup::SetupError("no such file");
    // Cleared so that an EACCES left by an earlier call is not taken for this one's.
    errno = 0;
    FilePtr file = openForReading(found.path);
    if (!file && errno == EACCES)
        throw setup::SetupError(std::string(std::strerror(errno)) + "; Setup.exe shows \"" +
                                setup::ioError(5).what() + "\"");
    if (!file) throw setup::SetupError(std::strerror(errno));
    // The splitter owns the source and the source owns the file, so destroying the splitter closes
    // it.
    return std::make_unique<setup::LineSplitter>(std::make_unique<HostFileSource>(std::move(file)));
}

}  // namespace setupcheck
