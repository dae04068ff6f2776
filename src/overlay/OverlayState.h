// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QRectF>

#include <optional>

namespace orvel {

// What an overlay view draws. Rectangles are in the bottom-left space.
struct OverlayState {
    std::optional<QRectF> hoveredWindow;
    std::optional<QRectF> selection;
    bool isDragging = false;
    friend bool operator==(const OverlayState &, const OverlayState &) = default;
};

// What an overlay view reports; points are in the bottom-left space.
class OverlayViewDelegate {
public:
    virtual ~OverlayViewDelegate() = default;
    virtual void overlayMouseMoved(const QPointF &to) = 0;
    virtual void overlayMouseDown(const QPointF &at) = 0;
    virtual void overlayMouseDragged(const QPointF &to) = 0;
    virtual void overlayMouseUp(const QPointF &at) = 0;
    virtual void overlayCancel() = 0;
};

} // namespace orvel
