// SPDX-License-Identifier: MIT
#pragma once

#include "capture/CaptureResult.h"

#include <QStringList>
#include <QTextStream>

namespace orvel {

// `orvel capture [--full-screen | --rect x,y,w,h | --window id]`: one capture
// from a shell, printing the stored file's path and its summary. Returns the
// process exit status.
int runCaptureCommand(const QStringList &args, QTextStream &out, QTextStream &err);

// What `orvel capture` prints of a stored capture: its path, then its summary.
QString capturePrintout(const CaptureResult &result);

} // namespace orvel
