// SPDX-License-Identifier: MIT
#pragma once

namespace orvel {

// Plays the desktop sound theme's camera shutter in a detached player when
// one is installed. Never waits for the player and never fails: a capture
// without a sound is still a capture.
void playShutterSound();

} // namespace orvel
