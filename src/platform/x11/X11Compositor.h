// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRect>

namespace orvel {

// Whether a compositing manager runs on the display's default screen (some
// client owns the _NET_WM_CM_S<screen> selection). Only then do translucent
// windows show what lies beneath them. False without a display.
bool compositingManagerRunning();

// What is on screen now in a rectangle of root pixels, for windows that must
// look translucent where nothing composites: they paint this under their
// drawing. Parts outside the root read as black; a null image when the server
// cannot be reached or refuses the read.
QImage grabScreenSnapshot(const QRect &rootRect);

} // namespace orvel
