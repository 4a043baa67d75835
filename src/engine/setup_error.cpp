/*
 * Words the program's errors in one place: each function builds a SetupError and returns it, and
 * nothing happens until the caller throws it. Lines and folders that may be long go through
 * shownName(), which shortens them for the message.
 */
#include "setup_error.h"

#include "failure_list.h"

namespace setup {

SetupError ioError(int code) {
    // Only code 5 has words of its own; 32, for example, gives "I/O error 32".
    if (code == 5) return SetupError("File access denied");
    return SetupError("I/O error " + std::to_string(code));
}

SetupError createDirectoryError() { return SetupError("Unable to create directory"); }

SetupError createDirectoryError(const std::string& folder) {
    return SetupError("Unable to create directory '" + shownName(folder) + "'");
}

SetupError invalidRegistryTypeError(const std::string& valueName) {
    return SetupError("Invalid data type for '" + valueName + "'");
}

SetupError invalidIntegerError(const std::string& text) {
    return SetupError("'" + shownName(text) + "' is not a valid integer value");
}

SetupError invalidInstallFolderError(const std::string& text) {
    return SetupError("'" + shownName(text) + "' is not a valid install folder");
}

SetupError invalidProgramFileError(const std::string& text) {
    return SetupError("'" + shownName(text) + "' is not a valid program file name");
}

// The path is quoted without shownName(), so the message holds it in full.
SetupError batchCodePageError(const std::string& text) {
    return SetupError("'" + text + "' cannot be written in the code page of batch files");
}

}  // namespace setup
