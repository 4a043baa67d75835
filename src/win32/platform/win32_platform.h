#pragma once
// The engine's platform services over the real Windows functions (the 8-bit
// "A" variants). Shell links need the calling thread to be in a COM apartment
// (see ComApartment).
#include <windows.h>

#include "platform_services.h"

namespace setup {

class Win32Platform final : public PlatformServices {
public:
    Win32Platform() = default;

    // The window that owns what the shell opens (its error boxes, for one).
    void setOwnerWindow(HWND owner) noexcept { owner_ = owner; }

    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    bool createFolder(const std::string& path) override;
    bool forceFolders(const std::string& path) override;
    bool removeFolder(const std::string& path) override;
    bool copyFile(const std::string& source, const std::string& target) override;
    bool deleteFile(const std::string& path) override;
    bool isReparsePoint(const std::string& path) override;

    std::string currentDirectory() override;
    bool setCurrentDirectory(const std::string& path) override;

    std::unique_ptr<LineSplitter> openTextFile(const std::string& path) override;
    void writeTextFile(const std::string& path, const std::vector<std::string>& lines,
                       bool createNew) override;
    std::string toBatchCodePage(const std::string& ansiText) override;

    std::string readRegistryString(const std::string& key, const std::string& subKey,
                                   const std::string& valueName) override;

    std::unique_ptr<ShellLink> createShellLink(const std::string& target,
                                               const std::string& workingFolder) override;

    bool shellOpen(const std::string& file) override;
    bool startHidden(const std::string& program, const std::string& workingFolder) override;

    std::string programFilePath() override;
    void sleep(unsigned milliseconds) override;

private:
    HWND owner_ = nullptr;
};

}  // namespace setup
