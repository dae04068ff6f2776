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
    captureToolRefused = 4,   // the desktop denies programs its screenshots: its user said no
};

// Lines the tool writes on stderr, each on its own, when it starts and stops
// waiting for the user to answer a question of the desktop (GNOME's
// screenshot permission): the program gives the user their own time, apart
// from the tool's.
inline constexpr const char captureToolAwaitingUser[] = "orvel-capture: waiting for the answer to the desktop's question";
inline constexpr const char captureToolUserAnswered[] = "orvel-capture: the desktop's question was answered";

} // namespace orvel
