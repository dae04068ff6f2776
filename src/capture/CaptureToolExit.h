// SPDX-License-Identifier: MIT
#pragma once

namespace orvel {

// The capture tool's exit statuses: the tool sets them, the program reads
// them to tell the user what to check. Plain C++, for the tool's sake.
enum CaptureToolExit : int {
    captureToolCaptured = 0,
    captureToolNothingCaptured = 1, // with a one-line reason on stderr
    captureToolBadUsage = 2,
    captureToolNoDisplay = 3, // the X display could not be opened, or was lost
};

} // namespace orvel
