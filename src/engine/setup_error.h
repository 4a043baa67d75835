#pragma once
// The one error type of the program. Platform operations and the engine raise it;
// the engine catches it only where it has another way to the same end (the
// removal script's), and the window's single handler shows what().
#include <exception>
#include <string>
#include <utility>

namespace setup {

// On std::exception with a string of its own: std::runtime_error keeps its
// text in the old copy-on-write string, which would bring that string and its
// exceptions into the program file.
class SetupError : public std::exception {
public:
    explicit SetupError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// Input/output error for an operating-system error code, worded the way users of
// such programs know it: 5 reads "File access denied", any other "I/O error N".
SetupError ioError(int code);

// "Unable to create directory" (force folders given an empty path).
SetupError createDirectoryError();
// "Unable to create directory 'FOLDER'" (a folder that could not be made: a
// file of that name, no right to make it, a full disk).
SetupError createDirectoryError(const std::string& folder);

// "Invalid data type for 'NAME'" (a registry value that is not a string).
SetupError invalidRegistryTypeError(const std::string& valueName);

// "'TEXT' is not a valid integer value", TEXT shortened as below.
SetupError invalidIntegerError(const std::string& text);

// "'TEXT' is not a valid install folder" (line 3 refused at load) and
// "'TEXT' is not a valid program file name" (line 5 refused at load). TEXT is
// the line as read, shortened when it is long.
SetupError invalidInstallFolderError(const std::string& text);
SetupError invalidProgramFileError(const std::string& text);

// A path that has no equivalent in the code page the command interpreter reads
// batch files in; written anyway, the script would name some other file.
SetupError batchCodePageError(const std::string& text);

}  // namespace setup
