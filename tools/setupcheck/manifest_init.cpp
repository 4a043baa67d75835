#include "manifest_init.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "ansi_path.h"
#include "code_page_text.h"
#include "display_text.h"
#include "package_folder.h"
#include "path_rules.h"
#include "setup_settings.h"
#include "windows_names.h"

namespace fs = std::filesystem;

namespace setupcheck {

namespace {

// A line break in a value would shift every later line of the manifest.
void refuseLineBreaks(const std::string& what, const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos)
        throw InitRefused(what + " " + quoted(value) + " holds a line break, which Setup.ini cannot carry");
}

// The value in the manifest's code page. On Linux the command line and file
// names are UTF-8 and are converted; on Windows they already come in the ANSI
// code page. A character the code page lacks cannot be written.
std::string inCodePage(const std::string& what, const std::string& value) {
#ifdef _WIN32
    (void)what;
    return value;
#else
    if (!isUtf8WithNonAscii(value)) return value;
    std::string missing;
    if (std::optional<std::string> converted = utf8ToCodePage(value, &missing)) return *converted;
    throw InitRefused(what + " " + quotedUtf8(value) + " holds '" + missing + "', which code page " +
                      std::to_string(manifestCodePage()) + " lacks: Setup.exe could not show or find it");
#endif
}

bool isSetupFile(const std::string& name) {
    for (const char* own : {setup::kSetupProgramName, setup::kManifestName, setup::kPartialCopyName})
        if (setup::samePathIgnoringCase(name, own)) return true;
    return false;
}

// "Setup.ini.NNN.new": what an interrupted run of --init may have left.
bool isNewManifest(const std::string& name) {
    const std::string prefix = std::string(setup::kManifestName) + ".";
    const std::string suffix = ".new";
    return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct SourceFiles {
    std::vector<std::string> names;
    std::vector<std::string> notes;
    std::size_t leftOut = 0;
};

// The files anywhere below a folder (links are not followed; what cannot be
// read is not counted).
std::size_t filesBelow(const fs::path& folder) {
    std::size_t count = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (!it->is_directory(statusError)) ++count;
    }
    return count;
}

std::string filesText(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

// The files that Setup.exe can copy from `source`: plain files directly in it.
// Setup.exe and Setup.ini are left out, since they are copied from beside the
// setup program anyway and a second copy would overwrite them.
SourceFiles listSourceFiles(const fs::path& source) {
    SourceFiles files;
    std::error_code ec;
    fs::directory_iterator it(source, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = ansiText(it->path().filename());
        refuseLineBreaks("the file name", name);
        // A UTF-8 name that did not convert holds a character the code page lacks.
        inCodePage("the file name", name);
        std::error_code statusError;
        const fs::file_status status = it->status(statusError);
        if (fs::is_directory(status)) {
            const std::size_t inside = filesBelow(it->path());
            files.leftOut += inside;
            files.notes.push_back("left out the sub-folder " + quoted(name) + " (" + filesText(inside) +
                                  "): Setup.exe installs no sub-folders");
        } else if (!fs::is_regular_file(status)) {
            ++files.leftOut;
            files.notes.push_back("left out " + quoted(name) + ": not a regular file");
        } else if (!isSetupFile(name) && !isNewManifest(name)) {
            files.names.push_back(name);
        }
    }
    if (ec) throw InitRefused("cannot read the folder " + quoted(ansiText(source)) + ": " + ec.message());
    // In the order a listing sorted by name shows, whatever the case.
    std::sort(files.names.begin(), files.names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = asciiLowerCase(a), lb = asciiLowerCase(b);
        return la != lb ? la < lb : a < b;
    });
    return files;
}

std::vector<std::string> manifestLines(const InitRequest& request, const std::vector<std::string>& files,
                                       const fs::path& source) {
    const auto main = std::find_if(files.begin(), files.end(), [&](const std::string& name) {
        return setup::samePathIgnoringCase(name, request.mainExe);
    });
    if (main == files.end())
        throw InitRefused("the main program " + quoted(request.mainExe) + " is not a file in " +
                          quoted(ansiText(source)));

    std::string installDir = request.installDir;
    if (installDir.empty() || installDir.back() != '\\') installDir += '\\';

    std::vector<std::string> lines = {request.title, request.programName, installDir, std::to_string(files.size()),
                                      *main};
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it != main) lines.push_back(*it);
    return lines;
}

// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool close() {
        if (fd_ < 0) return true;
#ifdef _WIN32
        const bool ok = ::_close(fd_) == 0;
#else
        const bool ok = ::close(fd_) == 0;
#endif
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

// Creates the file only when no file, folder or link of that name exists, and
// never through a link: whatever someone planted under the name is left alone.
int createExclusively(const fs::path& path) {
#ifdef _WIN32
    return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
#endif
}

bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const std::size_t chunk = std::min<std::size_t>(data.size() - done, 1u << 30);
#ifdef _WIN32
        const int written = ::_write(fd, data.data() + done, static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(fd, data.data() + done, chunk);
        if (written < 0 && errno == EINTR) continue;
#endif
        if (written <= 0) return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Removes the new file on every way out, unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        std::error_code ignored;
        if (!kept_) fs::remove(path_, ignored);
    }
    TemporaryFile(TemporaryFile&& other) noexcept : path_(std::move(other.path_)), kept_(other.kept_) {
        other.kept_ = true;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return path_; }
    void renameTo(const fs::path& target) {
        std::error_code ec;
        fs::rename(path_, target, ec);
        if (ec)
            throw InitRefused("cannot rename the new manifest to " + quoted(ansiText(target)) + ": " + ec.message());
        kept_ = true;
    }

private:
    fs::path path_;
    bool kept_ = false;
};

// The lines, CR LF ended, in a new file beside Setup.ini under a name no one
// else uses.
TemporaryFile writeNewFile(const fs::path& dir, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate = dir / ("Setup.ini." + std::to_string(random() % 1000000) + ".new");
        Descriptor file(createExclusively(candidate));
        if (file.get() < 0) {
            if (errno == EEXIST) continue;
            throw InitRefused("cannot create " + quoted(ansiText(candidate)) + ": " + std::strerror(errno));
        }
        TemporaryFile fresh(std::move(candidate));
        if (!writeAll(file.get(), text) || !file.close())
            throw InitRefused("cannot write " + quoted(ansiText(fresh.path())));
        return fresh;
    }
    throw InitRefused("cannot find a free name for a new file in " + quoted(ansiText(dir)));
}

}  // namespace

InitResult writeInitialManifest(const InitRequest& given) {
    InitRequest request = given;
    request.title = inCodePage("the title", given.title);
    request.programName = inCodePage("the program name", given.programName);
    request.installDir = inCodePage("the install folder", given.installDir);
    request.mainExe = inCodePage("the main program", given.mainExe);
    refuseLineBreaks("the title", request.title);
    refuseLineBreaks("the program name", request.programName);
    refuseLineBreaks("the install folder", request.installDir);
    refuseLineBreaks("the main program", request.mainExe);

    PackageFolder folder(request.dir);
    PackageFolderServices services(folder);

    const Lookup existing = folder.find(setup::kManifestName);
    if (existing.kind == Lookup::Kind::Folder || existing.kind == Lookup::Kind::Other)
        throw InitRefused(quoted(ansiText(existing.path)) + " exists and is not a file");
    if (existing.kind == Lookup::Kind::File && !request.force)
        throw InitRefused(quoted(ansiText(existing.path)) + " exists; give --force to replace it");

    const std::string sourceDir = setup::sourceFolderFor(folder.rootText(), request.programName, services);
    const fs::path source = folder.find(sourceDir).path;
    const SourceFiles files = listSourceFiles(source);
    const std::vector<std::string> lines = manifestLines(request, files.names, source);

    TemporaryFile fresh = writeNewFile(folder.root(), lines);
    CheckReport check = checkPackage(folder.root(), ansiText(fresh.path().filename()), request.filter);
    // Warnings are the packager's to weigh (a long list, a folder outside
    // Program Files): the manifest is written and they are handed back.
    if (check.errors > 0) {
        std::vector<Finding> errors;
        for (Finding& finding : check.findings)
            if (finding.severity == Severity::Error) errors.push_back(std::move(finding));
        throw InitRefused("nothing written: the Setup.ini it would write has errors", std::move(errors));
    }

    // Replacing keeps the existing file's name, whatever its case.
    const fs::path target = existing.kind == Lookup::Kind::File ? existing.path : folder.root() / "Setup.ini";
    fresh.renameTo(target);

    InitResult result;
    result.manifestPath = target;
    result.fileCount = files.names.size();
    result.notes = files.notes;
    result.filesLeftOut = files.leftOut;
    result.warnings = std::move(check.findings);
    return result;
}

}  // namespace setupcheck
