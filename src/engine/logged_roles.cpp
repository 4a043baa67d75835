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
    if (made || made.errorCode() != kAlreadyExists) logged(made, "Folder made", "Folder not made", path);
    return made;
}

FileResult LoggedFileSystem::forceFolders(const std::string& path) {
    return logged(files_.forceFolders(path), "Folders made", "Folders not made", path);
}

FileResult LoggedFileSystem::removeFolder(const std::string& path) {
    return logged(files_.removeFolder(path), "Folder removed", "Folder not removed", path);
}

FileResult LoggedFileSystem::replaceFile(const std::string& from, const std::string& target) {
    return logged(files_.replaceFile(from, target), "File written", "File not written", target);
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
    writer_.writeTextFile(path, lines, createNew);
    log_.write("File written: " + path);
}

}  // namespace setup
