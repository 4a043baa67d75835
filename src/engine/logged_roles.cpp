/*
 * Passes calls on to the wrapped file system, shell and text writer and logs what came of them,
 * after the call and without altering its result. Copying a file and making a shortcut take two
 * steps, so the objects handed out by the first are wrapped too, and the line is written at the
 * second, which puts the file in place. The wrappers keep references, not copies, so the log and
 * the wrapped file system must outlive them.
 */
#include "logged_roles.h"

#include <memory>
#include <utility>

namespace setup {

FileResult LoggedFileSystem::logged(const FileResult& result, const char* done, const char* failed,
                                    const std::string& path) {
    if (result)
        log_.write(std::string(done) + ": " + path);
    else
        log_.write(std::string(failed) + ": " + path + " (" + files_.errorText(result.errorCode()) + ")");
    return result;
}

FileResult LoggedFileSystem::createFolder(const std::string& path) {
    // A folder that is there already is no step of this run.
    const FileResult made = files_.createFolder(path);
    // Only the log line is left out for a folder already there: the caller still gets the failed
    // result with its code.
    if (made || made.errorCode() != kAlreadyExists) logged(made, "Folder made", "Folder not made", path);
    return made;
}

FileResult LoggedFileSystem::forceFolders(const std::string& path) {
    return logged(files_.forceFolders(path), "Folders made", "Folders not made", path);
}

FileResult LoggedFileSystem::removeFolder(const std::string& path) {
    return logged(files_.removeFolder(path), "Folder removed", "Folder not removed", path);
}

namespace {

class LoggedPartialCopy final : public PartialCopy {
public:
    LoggedPartialCopy(std::unique_ptr<PartialCopy> copy, RunLog& log, FileSystem& files)
        : copy_(std::move(copy)), log_(log), files_(files) {}

    // The log line comes only with the move, so a copy dropped before it, such as one whose hash
    // did not match, never shows as written.
    FileResult moveOver(const std::string& target) override {
        const FileResult moved = copy_->moveOver(target);
        if (moved)
            log_.write("File written: " + target);
        else
            log_.write("File not written: " + target + " (" + files_.errorText(moved.errorCode()) + ")");
        return moved;
    }
    std::string sha256() override { return copy_->sha256(); }

private:
    std::unique_ptr<PartialCopy> copy_;
    RunLog& log_;
    FileSystem& files_;
};

}  // namespace

MadeCopy LoggedFileSystem::copyToNewFile(const std::string& source, const std::string& within,
                                         const std::string& copy) {
    MadeCopy made = files_.copyToNewFile(source, within, copy);
    // A copy that could not be made has no object to wrap; its result goes back unchanged and
    // without a log line.
    if (made.copy) made.copy = std::make_unique<LoggedPartialCopy>(std::move(made.copy), log_, files_);
    return made;
}

FileResult LoggedFileSystem::deleteFile(const std::string& path) {
    return logged(files_.deleteFile(path), "File deleted", "File not deleted", path);
}

FileResult LoggedFileSystem::removeAtRestart(const std::string& path) {
    return logged(files_.removeAtRestart(path), "Removal at the next restart", "Removal at restart refused", path);
}

namespace {

class LoggedShellLink final : public ShellLink {
public:
    LoggedShellLink(std::unique_ptr<ShellLink> link, RunLog& log) : link_(std::move(link)), log_(log) {}

    bool save(const std::string& linkPath) override {
        const bool saved = link_->save(linkPath);
        // The link reports only true or false, so no reason can be logged.
        log_.write((saved ? "Shortcut written: " : "Shortcut not written: ") + linkPath);
        return saved;
    }

private:
    std::unique_ptr<ShellLink> link_;
    RunLog& log_;
};

}  // namespace

std::unique_ptr<ShellLink> LoggedShell::createShellLink(const std::string& target, const std::string& workingFolder) {
    return std::make_unique<LoggedShellLink>(shell_.createShellLink(target, workingFolder), log_);
}

void LoggedTextFileWriter::writeTextFile(const std::string& path, const std::vector<std::string>& lines,
                                         bool createNew) {
    // An exception from the writer skips the log line, so a write that failed is not logged as
    // done.
    writer_.writeTextFile(path, lines, createNew);
    log_.write("File written: " + path);
}

}  // namespace setup
