// SPDX-License-Identifier: MIT
#pragma once

#include "ScreenSource.h"

#include <QImage>
#include <QSize>

#include <optional>

namespace orvel {

// A picture of Orvel's own that the desktop keeps above every window, full
// screen ones and panels included, without ever giving it the focus; the
// pointer goes through it to whatever lies beneath. For desktops where
// Orvel's ordinary windows cannot be kept on top or placed.
class FloatingPanel {
public:
    virtual ~FloatingPanel() = default;
    // Puts the panel, `size` pixels of the desktop's layout, centred at the
    // bottom of the screen holding `near` (the first screen when none does),
    // `bottomMargin` above that screen's bottom edge. Answers that screen's
    // device pixels per layout pixel, the scale to paint the picture at;
    // nothing when the desktop will not show it.
    virtual std::optional<int> place(const RootPoint &near, const QSize &size, int bottomMargin) = 0;
    // Shows `picture`, `size` times the scale in device pixels, at the place;
    // each call replaces the picture before.
    virtual void show(const QImage &picture) = 0;
    // Takes the panel off the screen for good; the desktop has done so by
    // the time this returns.
    virtual void hide() = 0;
};

} // namespace orvel
