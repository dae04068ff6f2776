// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>

class QScreen;

namespace orvel {

// Orvel's geometry is in root pixels, as RandR reports the monitors and the
// capture tool grabs them, while Qt lays windows out in device-independent
// pixels, scaled per screen (Xft.dpi, QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS).
// This is the one place that turns the first into the second.
struct ScreenScale {
    // The Qt screen showing the rectangle; null where Qt knows none, and
    // then nothing is scaled.
    QScreen *screen = nullptr;
    // Device pixels per device-independent pixel on that screen.
    double ratio = 1;

    // The scale of the screen that shows a rectangle of root pixels: the one
    // covering exactly that rectangle, else the one holding its centre, else
    // the primary.
    static ScreenScale of(const QRect &root);
    // The geometry to give Qt for a window that must cover `root` on this
    // screen. Qt keeps each screen's top-left corner in device pixels and
    // scales from there, so a second monitor is not simply divided.
    QRect logicalFromRoot(const QRect &root) const;
    // A length in device-independent pixels, in root pixels.
    int pixels(double length) const;
};

} // namespace orvel
