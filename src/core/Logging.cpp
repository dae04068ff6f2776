// SPDX-License-Identifier: MIT
#include "Logging.h"

// Warnings and worse pass as Qt's own do; debug lines only when asked for.
Q_LOGGING_CATEGORY(lcPlatform, "orvel.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCapture, "orvel.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcClipboard, "orvel.clipboard", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPaste, "orvel.paste", QtWarningMsg)
Q_LOGGING_CATEGORY(lcHotkeys, "orvel.hotkeys", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "orvel.update", QtWarningMsg)
