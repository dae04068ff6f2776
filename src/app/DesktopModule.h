// SPDX-License-Identifier: MIT
#pragma once

#include "TrayProgram.h"
#include "platform/ScreenSource.h"

#include <QString>

namespace orvel {

// The resident program and the desktop backend live in a module of their own
// (orvel-desktop.so, installed beside the capture tool), so that `orvel
// capture`, `orvel defaults` and `--version` start without loading the GUI,
// network, SVG and D-Bus stacks. The module is loaded on first need and kept.
class DesktopModule {
public:
    // The module, loaded; null with the reason in `problem` when it cannot be.
    static DesktopModule *load(QString &problem);

    int runTray(int &argc, char **argv, TrayRequest request) const;
    // The installed backend's screens, for sessions where only the backend
    // knows where the pointer is.
    ScreenSource &screens() const;

    using RunTray = int (*)(int *argc, char **argv, int request);
    using Screens = ScreenSource *(*)();
    DesktopModule(RunTray runTray, Screens screens) : runTray_(runTray), screens_(screens) {}

private:
    RunTray runTray_;
    Screens screens_;
};

} // namespace orvel
