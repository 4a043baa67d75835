/*
 * Wraps a file system, a shell and a text file writer in classes of the same interface, so that a
 * procedure given one of them runs unchanged with or without a log. A call comes in through the
 * base class and goes to the wrapped object. Those defined inline here, mostly questions, return
 * its answer as it is and add no log line. The wrapped object and the log are held by reference:
 * whoever builds a wrapper must keep both alive for as long as it is used.
 */
#pragma once
// The file system, shell and script writer as the procedures see them in a run
// with a log: each call is handed on, and each file or folder written or
// deleted is a line in the log.
#include <optional>

#include "file_roles.h"
#include "run_log.h"
#include "shell_role.h"
#include "text_file_roles.h"

namespace setup {

// Being an override of FileSystem itself, a wrapper can stand wherever the wrapped one could. A
// new member of the role that writes or deletes needs a definition with a log line, not a plain
// inline hand-over like the ones below.
class LoggedFileSystem final : public FileSystem {
public:
    LoggedFileSystem(FileSystem& files, RunLog& log) : files_(files), log_(log) {}

    bool fileExists(const std::string& path) override { return files_.fileExists(path); }
    bool folderExists(const std::string& path) override { return files_.folderExists(path); }
    std::string currentDirectory() override { return files_.currentDirectory(); }
    // The words come from the wrapped system, so a reason reads the same in a run with a log as in
    // one without.
    std::string errorText(SystemErrorCode code) override { return files_.errorText(code); }
    FileResult createFolder(const std::string& path) override;
    FileResult forceFolders(const std::string& path) override;
    FileResult removeFolder(const std::string& path) override;
    // The copy's move over its target is the file's write.
    MadeCopy copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) override;
    FileResult deleteFile(const std::string& path) override;
    FileResult removeAtRestart(const std::string& path) override;
    // Handed on without a line, unlike removeAtRestart just above.
    FileResult keepAtRestart(const std::string& path) override { return files_.keepAtRestart(path); }
    bool isReparsePoint(const std::string& path) override { return files_.isReparsePoint(path); }
    bool clearReadOnly(const std::string& path) override { return files_.clearReadOnly(path); }
    bool samePath(const std::string& a, const std::string& b) override { return files_.samePath(a, b); }
    bool setCurrentDirectory(const std::string& path) override { return files_.setCurrentDirectory(path); }
    bool folderHoldsOnly(const std::string& path, const std::vector<std::string>& names) override {
        return files_.folderHoldsOnly(path, names);
    }
    // Ownership of the held levels passes straight through to the caller; the wrapper keeps no
    // pointer to them.
    std::unique_ptr<HeldFolders> holdFolderLevels(const std::string& folder) override {
        return files_.holdFolderLevels(folder);
    }
    // An empty optional is passed on as it is, so callers still tell an unknown size from a size
    // of zero.
    std::optional<std::uint64_t> fileSize(const std::string& path) override { return files_.fileSize(path); }
    std::optional<std::uint64_t> freeSpace(const std::string& path) override { return files_.freeSpace(path); }

private:
    // One line for what was done, or for what failed and why.
    FileResult logged(const FileResult& result, const char* done, const char* failed, const std::string& path);

    FileSystem& files_;
    RunLog& log_;
};

class LoggedShell final : public Shell {
public:
    LoggedShell(Shell& shell, RunLog& log) : shell_(shell), log_(log) {}

    std::string readRegistryString(const std::string& key, const std::string& subKey,
                                   const std::string& valueName) override {
        return shell_.readRegistryString(key, subKey, valueName);
    }
    std::unique_ptr<ShellLink> createShellLink(const std::string& target, const std::string& workingFolder) override;
    std::optional<std::string> linkTarget(const std::string& linkPath) override { return shell_.linkTarget(linkPath); }

private:
    Shell& shell_;
    RunLog& log_;
};

class LoggedTextFileWriter final : public TextFileWriter {
public:
    LoggedTextFileWriter(TextFileWriter& writer, RunLog& log) : writer_(writer), log_(log) {}

    // Returns nothing, so a failure cannot be read from a result as it can with the FileResult
    // calls.
    void writeTextFile(const std::string& path, const std::vector<std::string>& lines, bool createNew) override;
    // Converts text without a path to write to, so there is nothing to log.
    std::string toBatchCodePage(const std::string& ansiText) override { return writer_.toBatchCodePage(ansiText); }

private:
    TextFileWriter& writer_;
    RunLog& log_;
};

}  // namespace setup
