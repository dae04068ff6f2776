// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace orvel {

// The resident program: checks that the session can host it, makes sure only
// one instance runs (a second start hands its request to the first), then
// runs the tray icon, the hotkeys and the capture flow until quit.
// The request is carried out by the program that runs, this one or the
// first. Returns the exit status.
enum class TrayRequest {
    none,               // just run
    settings,           // open the settings window
    captureInteractive, // start an interactive capture, as its shortcut does
    captureScreen,      // capture the screen under the pointer, as its shortcut does
};
int runTrayProgram(int &argc, char **argv, TrayRequest request);

} // namespace orvel
