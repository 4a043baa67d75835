// The event handlers. The window only routes clicks: what each one does is
// the engine's.
#include "main_window.h"

#include "control_ids.h"
#include "procedures.h"

namespace setup {

void MainWindow::loadSettingsOnCreation() { loadSettings(settings_, *this, platform_); }

void MainWindow::runCheckedProcedures() { setup::runCheckedProcedures(settings_, *this, platform_); }

void MainWindow::runFinishAction() { finishAction(settings_, *this, platform_); }

void MainWindow::closeOnly() { setup::closeOnly(*this); }

void MainWindow::onCommand(const win::Command& command) {
    // Only the buttons' clicks act: the path box's notices, the options'
    // clicks and the IDOK/IDCANCEL the system sends on its own do not.
    struct ClickRoute {
        int id;
        void (MainWindow::*handler)();
    };
    static constexpr ClickRoute kRoutes[] = {
        {ids::kStartPicture, &MainWindow::onStartClicked}, {ids::kStartCaption, &MainWindow::onStartClicked},
        {ids::kExitPicture, &MainWindow::onCloseClicked},  {ids::kExitCaption, &MainWindow::onCloseClicked},
        {ids::kOkPicture, &MainWindow::onCloseClicked},    {ids::kOkCaption, &MainWindow::onOkClicked},
    };
    if (!command.control || command.code != BN_CLICKED) return;
    for (const ClickRoute& route : kRoutes)
        if (route.id == command.id) return (this->*route.handler)();
}

void MainWindow::onStartClicked() {
    // A second Start while a procedure runs is not taken.
    if (runningHandlers_ == 0) runHandler(&MainWindow::runCheckedProcedures);
}

void MainWindow::onCloseClicked() { runHandler(&MainWindow::closeOnly); }

void MainWindow::onOkClicked() { runHandler(&MainWindow::runFinishAction); }

}  // namespace setup
