// Installs and then uninstalls from arbitrary manifest bytes on the in-memory
// platform, and checks that whatever the manifest says, the procedures only
// write, copy, delete and remove where they may: files go into the folder the
// install folder's text names, come from the source folder or the setup
// folder, shortcuts stay in their shell folders, and a file outside all of
// these survives both runs (unless the manifest named its very folder). Errors the procedures raise are allowed; any other
// exception, a sanitizer report or a file touched elsewhere is a finding.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fake_platform.h"
#include "procedures.h"
#include "recording_view.h"
#include "reference_rules.h"
#include "setup_error.h"
#include "setup_settings.h"

namespace {

const std::string kProfile = "C:\\Users\\Ann\\";
const std::string kShellFolders[][2] = {
    {"Desktop", kProfile + "Desktop"},
    {"Start Menu", kProfile + "Start Menu"},
    {"Programs", kProfile + "Start Menu\\Programs"},
    {"StartUp", kProfile + "Start Menu\\Programs\\Startup"},
    {"AppData", kProfile + "AppData"},
};
const std::string kSetupDir = "C:\\Setup";
const std::string kBystander = kProfile + "Documents\\Letter.txt";

void check(bool condition) {
    if (!condition) std::abort();
}

class GuardedPlatform;

// A copy may be moved only over a file the procedures may write.
class GuardedCopy : public setup::PartialCopy {
public:
    GuardedCopy(GuardedPlatform& platform, std::unique_ptr<setup::PartialCopy> copy)
        : platform_(platform), copy_(std::move(copy)) {}
    setup::FileResult moveOver(const std::string& target) override;
    std::string sha256() override { return copy_->sha256(); }

private:
    GuardedPlatform& platform_;
    std::unique_ptr<setup::PartialCopy> copy_;
};

// Lets the procedures change only what lies inside the folders they were given,
// judged by the platform's own idea of which file a path names.
class GuardedPlatform : public setup::FakePlatform {
public:
    std::vector<std::string> writable;  // keys of folders files may be written or deleted in
    std::vector<std::string> readable;  // keys of folders files may be copied from
    std::vector<std::string> folders;   // keys of folders that may be made or removed

    setup::MadeCopy copyToNewFile(const std::string& source, const std::string& folder,
                                  const std::string& copy) override {
        check(within(source, readable));
        check(within(copy, writable));
        setup::MadeCopy made = FakePlatform::copyToNewFile(source, folder, copy);
        if (made.copy) made.copy = std::make_unique<GuardedCopy>(*this, std::move(made.copy));
        return made;
    }
    setup::FileResult deleteFile(const std::string& path) override {
        check(within(path, writable));
        return FakePlatform::deleteFile(path);
    }
    // Making the install folder may make any of its parents.
    setup::FileResult createFolder(const std::string& path) override {
        check(within(path, folders) || isLevelOf(path, folders));
        return FakePlatform::createFolder(path);
    }
    setup::FileResult removeFolder(const std::string& path) override {
        check(within(path, folders));
        return FakePlatform::removeFolder(path);
    }

    bool writableHolds(const std::string& path) const { return within(path, writable); }
    bool inShellFolder(const std::string& path) const { return within(path, shellFolders); }
    std::vector<std::string> shellFolders;

private:
    // The folder itself counts: an entry "." names it, and copying onto or
    // deleting a folder fails without harm.
    bool within(const std::string& path, const std::vector<std::string>& roots) const {
        const std::string key = keyOf(path);
        for (const std::string& root : roots)
            if (key == root || key.rfind(root + "\\", 0) == 0) return true;
        return false;
    }
    // The path is one of the roots or a folder above one.
    bool isLevelOf(const std::string& path, const std::vector<std::string>& roots) const {
        const std::string key = keyOf(path);
        for (const std::string& root : roots)
            if (key == root || root.rfind(key + "\\", 0) == 0) return true;
        return false;
    }
    friend class GuardedCopy;
};

setup::FileResult GuardedCopy::moveOver(const std::string& target) {
    check(platform_.within(target, platform_.writable));
    return copy_->moveOver(target);
}

// The folder a name appended to this text lands in: up to its last "\".
std::string landingFolder(const std::string& installDir) {
    const std::size_t slash = installDir.rfind('\\');
    return slash == std::string::npos ? std::string() : installDir.substr(0, slash + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string manifest(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = reference::lines(manifest);
    // Keep each run small: the guard is about names, not about long lists.
    if (lines.size() > 64) return 0;

    GuardedPlatform platform;
    for (const auto& folder : kShellFolders) {
        platform.setRegistryValue("Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer", "Shell Folders",
                                  folder[0], folder[1]);
        platform.addFolder(folder[1]);
    }
    platform.addFolder(kProfile + "AppData\\Microsoft\\Internet Explorer\\Quick Launch");
    platform.addFolder("C:\\Program Files");
    platform.setCurrentDirectoryForTest(kSetupDir);
    platform.setProgramFile(kSetupDir + "\\Setup.exe");
    platform.addFile(kSetupDir + "\\Setup.exe", "setup program");
    platform.addFile(kSetupDir + "\\Setup.ini", manifest);

    setup::RecordingView view;
    setup::SetupSettings settings;
    try {
        setup::loadSettings(settings, view, platform);
    } catch (const setup::SetupError&) {
        return 0;
    }
    // The install folder is the packager's choice and any folder will do; the
    // guard is about the names joined to it, so it is kept to "X:\...".
    const std::string& dir = settings.InstallDir;
    if (dir.size() < 3 || !std::isalpha(static_cast<unsigned char>(dir[0])) || dir[1] != ':' || dir[2] != '\\')
        return 0;
    const std::string landing = landingFolder(settings.InstallDir);

    platform.readable = {platform.keyOf(settings.SourceDir), platform.keyOf(kSetupDir)};
    // Install appends names to the folder's text; uninstall deletes them inside
    // the folder itself. The two differ when the text lacks its trailing "\".
    platform.writable = {platform.keyOf(landing), platform.keyOf(settings.InstallDir)};
    platform.folders = {platform.keyOf(settings.InstallDir), platform.keyOf(landing)};
    for (const auto& folder : kShellFolders) {
        platform.writable.push_back(platform.keyOf(folder[1]));
        platform.shellFolders.push_back(platform.keyOf(folder[1]));
        platform.folders.push_back(platform.keyOf(folder[1]));
    }
    // Each entry's source file, where the entry names one.
    for (std::size_t number = 5; number <= lines.size() && !reference::blank(lines[number - 1]); ++number)
        platform.addFile(settings.SourceDir + lines[number - 1], "content");
    platform.addFile(kBystander, "keep me");  // after them: an entry may name it

    try {
        setup::install(settings, view, platform);
    } catch (const setup::SetupError&) {
    }
    view = setup::RecordingView();
    view.path = settings.InstallDir;
    try {
        setup::uninstall(settings, view, platform);
    } catch (const setup::SetupError&) {
    }
    for (const setup::LinkSave& save : platform.linkSaves()) check(platform.inShellFolder(save.linkPath));
    if (!platform.writableHolds(kBystander)) check(platform.fileContent(kBystander) == std::string("keep me"));
    return 0;
}
