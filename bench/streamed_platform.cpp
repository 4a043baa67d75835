/*
 * Presents the engine with a made-up package whose size depends only on the two numbers in
 * ManifestShape. Opening a Setup.ini gives a LineSplitter over a new GeneratedManifest, so each
 * reading starts at the first line and yields the same text. The entries it yields begin with the
 * listed prefix, and the overrides recognise them by that alone, answering from counters and two
 * remembered paths. Paths they do not recognise go on to FakePlatform. A StreamedCopy refers back
 * to the platform, which must therefore outlive it.
 */
#include "streamed_platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace setup::bench {

namespace {

// Its length, 4, is written out again in refill and isListedFile, so a prefix of another length
// needs both changed.
const char* const kListedPrefix = "File";
const std::string kSetupDir = "C:\\Setup";
const std::string kInstallDir = "C:\\Program Files\\Bench\\";

// Produces the manifest byte by byte on demand: five header lines' worth of
// text, the entries, an optional long entry, then a blank line.
class GeneratedManifest : public ByteSource {
public:
    explicit GeneratedManifest(const ManifestShape& shape) : shape_(shape) { restart(); }

    std::size_t read(char* buffer, std::size_t size) override {
        std::size_t written = 0;
        while (written < size) {
            // refill overwrites pending_, so it may run only once all of it has been handed out. A
            // short or zero count therefore means the manifest has ended.
            if (pos_ == pending_.size() && !refill()) break;
            const std::size_t n = std::min(size - written, pending_.size() - pos_);
            std::memcpy(buffer + written, pending_.data() + pos_, n);
            pos_ += n;
            written += n;
        }
        return written;
    }

private:
    void restart() {
        pending_ = "Bench Setup\r\nBench\r\n" + kInstallDir + "\r\n" + std::to_string(shape_.entries) + "\r\n";
        pos_ = 0;
        next_ = 0;
        longLeft_ = shape_.longLineBytes;
        blankWritten_ = false;
    }

    bool refill() {
        pos_ = 0;
        if (next_ < shape_.entries) {
            char line[32];
            // An entry takes 20 characters, and even a 20-digit number takes 30, so the line and
            // its terminator fit in 32 bytes.
            std::snprintf(line, sizeof line, "%s%010llu.dat\r\n", kListedPrefix,
                          static_cast<unsigned long long>(++next_));
            pending_ = line;
            return true;
        }
        if (longLeft_ > 0) {
            // The long line in pieces of 64 KiB, so this source holds little;
            // it names a listed file like the others.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(longLeft_, 64 * 1024));
            pending_.assign(n, 'L');
            // Only the first piece still has the full length left, so the prefix goes in once and
            // overwrites 'L's instead of adding to them. For 100,000 bytes the pieces are 65,536
            // and 34,464, and the line end follows the second.
            if (longLeft_ == shape_.longLineBytes) pending_.replace(0, 4, kListedPrefix);
            longLeft_ -= n;
            if (longLeft_ == 0) pending_ += "\r\n";
            return true;
        }
        if (!blankWritten_) {
            pending_ = "\r\n";
            blankWritten_ = true;
            return true;
        }
        pending_.clear();
        return false;
    }

    ManifestShape shape_;
    std::string pending_;
    std::size_t pos_ = 0;
    std::uint64_t next_ = 0;
    std::uint64_t longLeft_ = 0;
    bool blankWritten_ = false;
};

// The name after the last "\", without copying it (names may be 100 MB long).
std::string_view nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

const std::string kShellKey = "Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";
const std::string kProfile = "C:\\Users\\Bench\\";

}  // namespace

StreamedPlatform::StreamedPlatform(const ManifestShape& shape, bool installed) : shape_(shape) {
    const std::pair<const char*, std::string> folders[] = {
        {"Desktop", kProfile + "Desktop"},
        {"Start Menu", kProfile + "Start Menu"},
        {"Programs", kProfile + "Start Menu\\Programs"},
        {"StartUp", kProfile + "Start Menu\\Programs\\Startup"},
        {"AppData", kProfile + "AppData"},
    };
    for (const auto& [name, path] : folders) {
        setRegistryValue(kShellKey, "Shell Folders", name, path);
        addFolder(path);
    }
    addFolder(kProfile + "AppData\\Microsoft\\Internet Explorer\\Quick Launch");
    addFile(kSetupDir + "\\Setup.exe", "setup program");
    // The entry has to exist for the fake's checks in openTextFile, but its text is not what that
    // method returns.
    addFile(kSetupDir + "\\Setup.ini", "(made as it is read)");
    addFolder(kSetupDir + "\\Bench");
    if (installed) {
        addFile(kInstallDir + "Setup.exe", "setup program");
        addFile(kInstallDir + "Setup.ini", "(made as it is read)");
    }
    setCurrentDirectoryForTest(kSetupDir);
    setProgramFile(kSetupDir + "\\Setup.exe");
    recordCalls(false);
}

// Looks only at the last part of the path, in any folder and with case significant:
// "C:\Setup\File0000000001.dat" is listed, "C:\Setup\Setup.exe" is not.
bool StreamedPlatform::isListedFile(const std::string& path) {
    return nameOf(path).substr(0, 4) == kListedPrefix;
}

bool StreamedPlatform::fileExists(const std::string& path) {
    if (isListedFile(path)) return path != lastDeleted_;
    // Without the check for empty, an empty path would count as existing whenever no copy is under
    // way.
    if (!partialCopy_.empty() && path == partialCopy_) return true;
    return FakePlatform::fileExists(path);
}

// A listed file's copy: only its name, until it is moved or goes.
class StreamedCopy : public PartialCopy {
public:
    explicit StreamedCopy(StreamedPlatform& platform) : platform_(platform) {}
    // Covers a copy dropped without being moved; after moveOver the name is already empty and
    // clearing it again changes nothing.
    ~StreamedCopy() override { platform_.partialCopy_.clear(); }
    FileResult moveOver(const std::string&) override {
        platform_.partialCopy_.clear();
        return FileResult::done();
    }
    // The bench's manifest is not sealed: no hash is asked for.
    std::string sha256() override { return ""; }

private:
    StreamedPlatform& platform_;
};

MadeCopy StreamedPlatform::copyToNewFile(const std::string& source, const std::string& within,
                                         const std::string& copy) {
    if (!isListedFile(source)) return FakePlatform::copyToNewFile(source, within, copy);
    ++copies;
    // There is room for one name, so a copy must be moved or destroyed before the next one is
    // made.
    partialCopy_ = copy;
    return {FileResult::done(), std::make_unique<StreamedCopy>(*this)};
}

FileResult StreamedPlatform::deleteFile(const std::string& path) {
    if (!isListedFile(path)) return FakePlatform::deleteFile(path);
    ++deletions;
    lastDeleted_ = path;
    return FileResult::done();
}

// Listed files are never read-only: there is nothing to clear.
bool StreamedPlatform::clearReadOnly(const std::string& path) {
    // Success here means that the file exists, so the path deleted last gives false.
    if (isListedFile(path) || (!partialCopy_.empty() && path == partialCopy_)) return fileExists(path);
    return FakePlatform::clearReadOnly(path);
}

std::unique_ptr<LineSplitter> StreamedPlatform::openTextFile(const std::string& path) {
    if (nameOf(path) != "Setup.ini") return FakePlatform::openTextFile(path);
    FakePlatform::openTextFile(path);  // the fake's own checks (exists, not locked)
    return std::make_unique<LineSplitter>(std::make_unique<GeneratedManifest>(shape_));
}

}  // namespace setup::bench
