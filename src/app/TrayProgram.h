#pragma once

#include <QStringList>

namespace orvel {

// The resident program: checks that the session can host it, makes sure only
// one instance runs (a second start hands its request to the first), then
// runs the tray icon, the hotkeys and the capture flow until quit.
// `openSettings` also opens the settings window. Returns the exit status.
int runTrayProgram(int &argc, char **argv, bool openSettings);

} // namespace orvel
