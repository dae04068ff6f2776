// SPDX-License-Identifier: MIT
#pragma once

#include "capture/CaptureResult.h"

#include <QString>

#include <functional>

namespace orvel {

// How one capture request ended, for the command that asked for it
// (`orvel capture-screen` handing over to the running program).
struct CaptureOutcome {
    enum class Kind { stored, failed, cancelled };
    Kind kind = Kind::cancelled;
    CaptureResult result; // stored
    QString failure;      // failed: the reason the notification gives
};

using CaptureReport = std::function<void(const CaptureOutcome &)>;

} // namespace orvel
