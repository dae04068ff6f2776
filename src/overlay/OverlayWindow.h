// SPDX-License-Identifier: MIT
#pragma once

#include "OverlaySurface.h"
#include "platform/Scheduler.h"

#include <QRect>
#include <QRectF>

#include <memory>
#include <optional>

class QWidget;

namespace orvel {

class OverlayView;

// The overlay window of one screen: a frameless, override-redirect window
// above everything that covers the screen exactly, its content one
// OverlayView. With a compositing manager it is translucent; without one its
// view paints a snapshot of the screen taken before the window appeared, so
// the overlay looks the same either way.
class OverlayWindow final : public OverlaySurface {
public:
    // `frame` is the screen's frame in the bottom-left space.
    OverlayWindow(const QRectF &frame, OverlayViewDelegate &delegate);
    ~OverlayWindow() override;
    OverlayWindow(const OverlayWindow &) = delete;
    OverlayWindow &operator=(const OverlayWindow &) = delete;

    QRectF frame() const override { return frame_; }
    void setState(const OverlayState &state) override;
    void orderFront() override;
    // Activates the window and grabs pointer and keyboard, so that Escape and
    // clicks reach the overlay whatever had the focus. A grab another client
    // still holds (a launcher that has just started the capture) is retried
    // for a short while.
    void makeKey() override;
    // Drops the grabs and hides the window.
    void orderOut() override;

    // Where the window is placed, in root pixels.
    QRect rootGeometry() const { return root_; }
    // Whether a compositing manager shows the live screen through the window.
    bool translucent() const { return translucent_; }
    // Whether pointer and keyboard are both grabbed for the overlay.
    bool holdsInput() const { return pointerHeld_ && keyboardHeld_; }
    QWidget &window() const { return *window_; }
    OverlayView &view() const { return *view_; }

    static constexpr double grabRetryInterval = 0.05;
    static constexpr double grabRetryFor = 1.0;

private:
    bool tryGrab();
    void stopRetrying();
    void releaseInput();

    // The widget may be the one whose mouse event is closing the overlay right
    // now, so it is deleted from the event loop, never from under its handler.
    struct DeleteLater {
        void operator()(QWidget *widget) const;
    };

    QRectF frame_;
    QRect root_;
    bool translucent_ = false;
    bool placesItself_ = true;
    bool grabsInput_ = true;
    std::unique_ptr<QWidget, DeleteLater> window_;
    OverlayView *view_ = nullptr; // a child of window_
    std::optional<Scheduler::Handle> retry_;
    double retryUntil_ = 0;
    bool pointerHeld_ = false;
    bool keyboardHeld_ = false;
};

// The OverlaySurfaceFactory of the running program.
std::unique_ptr<OverlaySurface> makeOverlaySurface(const QRectF &frame, OverlayViewDelegate &delegate);

} // namespace orvel
