// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureResult.h"
#include "CaptureTarget.h"
#include "CaptureToolRun.h"
#include "platform/Platform.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace orvel {

// The capture tool's arguments that select the target (the sound switch and
// the output path are added by captureScreen); the full screen is the one
// under the pointer.
QStringList captureArguments(const CaptureTarget &target, ScreenSource &screens);
// "-R" and x,y,w,h rounded half away from zero.
QStringList rectArguments(const QRectF &rect);

// The capture tool installed beside this executable (installedHelper);
// ORVEL_CAPTURE_TOOL when set.
QString captureToolPath();

// Runs the capture tool for the target into a temporary PNG, waits for it
// (at most the deadline, after which the tool is stopped), encodes the result
// and removes the temporary file. Blocks the calling thread: run it on a
// worker. Throws CaptureError, or CaptureLaunchError when the tool cannot be
// started.
CaptureResult captureScreen(const CaptureTarget &target, ScreenSource &screens, const QString &toolPath,
    std::chrono::milliseconds deadline = captureToolDeadline);

// The same over the installed backend's screens, for the program. Inline, so
// that the command line, which reads its screens without the backend, links
// none of it.
inline QStringList captureArguments(const CaptureTarget &target)
{
    return captureArguments(target, platform().screens());
}
inline CaptureResult captureScreen(const CaptureTarget &target, const QString &toolPath,
    std::chrono::milliseconds deadline = captureToolDeadline)
{
    return captureScreen(target, platform().screens(), toolPath, deadline);
}
inline CaptureResult captureScreen(const CaptureTarget &target) { return captureScreen(target, captureToolPath()); }

} // namespace orvel
