#pragma once

#include "CaptureResult.h"
#include "CaptureTarget.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace orvel {

// The capture tool's arguments that select the target (the sound switch and
// the output path are added by captureScreen).
QStringList captureArguments(const CaptureTarget &target);
// "-R" and x,y,w,h rounded half away from zero.
QStringList rectArguments(const QRectF &rect);

// The capture tool next to this executable: ../libexec/orvel/ of a system
// package (bin/ under /usr), ../libexec/ of an installed bundle, else the same
// folder (a build tree); ORVEL_CAPTURE_TOOL when set.
QString captureToolPath();

// Runs the capture tool for the target into a temporary PNG, waits for it
// (at most the deadline, after which the tool is stopped), encodes the result
// and removes the temporary file. Blocks the calling thread: run it on a
// worker. Throws CaptureError, or CaptureLaunchError when the tool cannot be
// started.
CaptureResult captureScreen(const CaptureTarget &target);
CaptureResult captureScreen(const CaptureTarget &target, const QString &toolPath);
CaptureResult captureScreen(const CaptureTarget &target, const QString &toolPath, std::chrono::milliseconds deadline);

} // namespace orvel
