// Temporary: every operation present so that the program links; the real
// implementations follow.
#include "win32_platform.h"

#include "setup_error.h"

namespace setup {

bool Win32Platform::fileExists(const std::string&) { return false; }
bool Win32Platform::folderExists(const std::string&) { return false; }
// Nothing on disk is touched from here to deleteFile: the false is the whole result, and no
// last-error code is set to go with it.
bool Win32Platform::createFolder(const std::string&) { return false; }
bool Win32Platform::forceFolders(const std::string&) { return false; }
bool Win32Platform::removeFolder(const std::string&) { return false; }
bool Win32Platform::copyFile(const std::string&, const std::string&) { return false; }
bool Win32Platform::deleteFile(const std::string&) { return false; }
std::string Win32Platform::currentDirectory() { return {}; }
bool Win32Platform::setCurrentDirectory(const std::string&) { return false; }
// Throws instead of returning null, so a caller that gets past this call would always hold a
// splitter.
std::unique_ptr<LineSplitter> Win32Platform::openTextFile(const std::string&) { throw ioError(2); }
// The throw comes before any file is opened, so existing content stays as it was, whatever the
// last argument says.
void Win32Platform::writeTextFile(const std::string&, const std::vector<std::string>&, bool) {
    throw ioError(5);
}
std::string Win32Platform::toBatchCodePage(const std::string& ansiText) { return ansiText; }
// The same empty string comes back for every key, so a caller cannot tell an absent value from an
// empty one.
std::string Win32Platform::readRegistryString(const std::string&, const std::string&,
                                              const std::string&) {
    return {};
}
std::unique_ptr<ShellLink> Win32Platform::createShellLink(const std::string&, const std::string&) {
    throw SetupError("Shell link not available");
}
bool Win32Platform::shellOpen(const std::string&) { return false; }
bool Win32Platform::startHidden(const std::string&, const std::string&) { return false; }
std::string Win32Platform::programFilePath() {
    char buffer[MAX_PATH];
    // n counts the characters without the closing NUL; a failed call gives 0 and so an empty
    // string.
    DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    return std::string(buffer, n);
}
// Blocks the calling thread, which handles no window messages meanwhile; 0 only gives up the rest
// of its time slice.
void Win32Platform::sleep(unsigned milliseconds) { Sleep(milliseconds); }
// The sound is queued and plays asynchronously, so this returns without waiting for it.
void Win32Platform::beep() { MessageBeep(MB_OK); }

}  // namespace setup
