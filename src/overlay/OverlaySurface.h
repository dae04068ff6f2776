// SPDX-License-Identifier: MIT
#pragma once

#include "OverlayState.h"

#include <QRectF>

#include <functional>
#include <memory>

namespace orvel {

// One overlay window with its view, covering one screen. The controller makes
// one per screen while the overlay is open and drives it through this, so its
// state machine runs in tests without windows.
class OverlaySurface {
public:
    virtual ~OverlaySurface() = default;
    // The screen's frame in the bottom-left space.
    virtual QRectF frame() const = 0;
    virtual void setState(const OverlayState &state) = 0;
    // Shows the window above everything, without waiting for activation.
    virtual void orderFront() = 0;
    // Makes this the window that takes the keyboard (and pointer) while open.
    virtual void makeKey() = 0;
    virtual void orderOut() = 0;
};

// Makes the surface for one screen; events go to the delegate, which outlives it.
using OverlaySurfaceFactory =
    std::function<std::unique_ptr<OverlaySurface>(const QRectF &frame, OverlayViewDelegate &delegate)>;

} // namespace orvel
