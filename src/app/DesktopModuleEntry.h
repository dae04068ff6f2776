// SPDX-License-Identifier: MIT
#pragma once

#include "OrvelBuild.h"

// What orvel-desktop.so offers the executable that loads it. The build
// string ties the two together: a module left from another build refuses to
// run rather than call into code of another shape (an upgrade that replaced
// the module under a running command).
#define ORVEL_DESKTOP_BUILD_SYMBOL "orvel_desktop_build"
#define ORVEL_DESKTOP_RUN_TRAY_SYMBOL "orvel_desktop_run_tray"
#define ORVEL_DESKTOP_SCREENS_SYMBOL "orvel_desktop_screens"
#define ORVEL_DESKTOP_BUILD ORVEL_VERSION " (" ORVEL_BUILD_NUMBER ")"
