// SPDX-License-Identifier: MIT
#include "DesktopModuleEntry.h"

#include "TrayProgram.h"
#include "platform/Platform.h"

// Only these three leave the module (everything linked into it is hidden),
// so its copies of the shared libraries' code never mix with the executable's.
extern "C" {

__attribute__((visibility("default"))) const char *orvel_desktop_build() { return ORVEL_DESKTOP_BUILD; }

__attribute__((visibility("default"))) int orvel_desktop_run_tray(int *argc, char **argv, int request)
{
    return orvel::runTrayProgram(*argc, argv, static_cast<orvel::TrayRequest>(request));
}

__attribute__((visibility("default"))) orvel::ScreenSource *orvel_desktop_screens()
{
    return &orvel::platform().screens();
}

} // extern "C"
