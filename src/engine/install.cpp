// Install: shortcuts, the install folder, the setup program and its manifest,
// then every listed file with its name on show, a progress step and a pause.
#include <string>
#include <vector>

#include "entry_rules.h"
#include "failure_list.h"
#include "finished_page.h"
#include "file_list.h"
#include "procedures.h"
#include "progress_step.h"
#include "settings_check.h"
#include "shortcut_plan.h"

namespace setup {

namespace {

const unsigned kPauseAfterEachFileMs = 300;

}  // namespace

void install(const SetupSettings& settings, SetupView& view, PlatformServices& platform) {
    if (!settingsReady(settings, view)) return;

    // The shortcuts come first and stay, even when the steps below stop.
    createShortcuts(settings, platform);

    // On the ready page the path box holds InstallDir.
    if (!platform.forceFolders(view.pathText()) || !platform.fileExists(kManifestName)) return;

    view.enablePathBox();
    view.setPathLabel("Copying ...");

    FailureList failed;
    // The files of this name in the current directory, whatever the running
    // program file is called: they let the install be undone from its folder.
    for (const char* setupFile : {"Setup.exe", kManifestName}) {
        if (!platform.copyFile(setupFile, settings.InstallDir + setupFile)) failed.add(setupFile);
    }

    const int step = progressStep(settings.FileCount);
    FileListReader files(platform);
    while (const std::optional<std::string> entry = files.next()) {
        view.setPathText(*entry);
        view.processPendingEvents();
        // An entry that would reach outside either folder, or name a device, is
        // never copied.
        const bool copied = isAcceptedEntry(*entry) &&
                            platform.copyFile(settings.SourceDir + *entry, settings.InstallDir + *entry);
        if (!copied) failed.add(*entry);
        view.setProgress(view.progress() + step);
        platform.sleep(kPauseAfterEachFileMs);
    }
    files.close();

    view.setProgress(100);
    showOutcome(view, failed,
                {"Installation Completed !", "Installation incomplete !", "These files could not be copied:"});
}

}  // namespace setup
