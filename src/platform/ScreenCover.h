// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

#include <functional>

namespace orvel {

// A picture of Orvel's own covering one whole screen above every window,
// panels included, that holds the pointer and the keyboard while it is up:
// the overlay of interactive capture, where the desktop has a kind of
// surface of its own for it (no taskbar entry, nothing to place). Its
// events arrive on the main thread; the cover may be destroyed from inside
// one of its handlers.
class ScreenCover {
public:
    struct Handlers {
        // Points in root pixels. `leftHeld`: the left button is down.
        std::function<void(QPointF at, bool leftHeld)> moved;
        std::function<void(QPointF at, Qt::MouseButton button)> pressed;
        std::function<void(QPointF at, Qt::MouseButton button)> released;
        std::function<void()> escape;
    };
    virtual ~ScreenCover() = default;
    // Device pixels per root pixel on its screen, the scale to paint at.
    virtual int scale() const = 0;
    // Shows `picture`, the screen's size times the scale; each call replaces
    // the picture before.
    virtual void show(const QImage &picture) = 0;
    // Takes the cover off the screen for good; the desktop has done so by
    // the time this returns.
    virtual void hide() = 0;
};

} // namespace orvel
