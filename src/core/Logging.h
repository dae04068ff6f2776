// SPDX-License-Identifier: MIT
#pragma once

#include <QLoggingCategory>

// What Orvel tells of its choices and of what the desktop answered, for bug
// reports: silent unless asked for, with
//   QT_LOGGING_RULES='orvel.*.debug=true' orvel
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)  // orvel.platform: backend, desktop routes
Q_DECLARE_LOGGING_CATEGORY(lcCapture)   // orvel.capture: the capture tool and the desktop's grabs
Q_DECLARE_LOGGING_CATEGORY(lcClipboard) // orvel.clipboard: owning, serving, the manager's hand-over
Q_DECLARE_LOGGING_CATEGORY(lcPaste)     // orvel.paste: waits, keystrokes, outcomes
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys)   // orvel.hotkeys: shortcut registrations and their answers
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)    // orvel.update: status document, downloads, installs
