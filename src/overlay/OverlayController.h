// SPDX-License-Identifier: MIT
#pragma once

#include "OverlayState.h"
#include "OverlaySurface.h"
#include "ScreenWindow.h"
#include "capture/CaptureTarget.h"
#include "core/WeakSelf.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvel {

// Interactive selection: an overlay on every screen that highlights the window
// under the pointer, takes it on a click, or takes a dragged rectangle. It
// answers once, 0.12 s after its windows are gone, with a window, a rectangle
// in the top-left space, or nothing (Escape, right click, a drag under 8x8).
// Main thread only.
class OverlayController final : public OverlayViewDelegate {
public:
    using Completion = std::function<void(std::optional<CaptureTarget>)>;
    static constexpr double dragThreshold = 5;
    static constexpr double minimumSelection = 8;
    static constexpr double hoverInterval = 1.0 / 60.0;
    static constexpr double answerDelay = 0.12;

    OverlayController(Platform &platform, OverlaySurfaceFactory makeSurface);
    ~OverlayController() override;
    OverlayController(const OverlayController &) = delete;
    OverlayController &operator=(const OverlayController &) = delete;

    // Opens the overlay; ignored (the completion dropped) while one is open.
    void begin(Completion completion);
    bool isActive() const { return isActive_; }
    // Closes the overlay with the frame of the screen under the pointer.
    void captureScreenUnderPointer();

    void overlayMouseMoved(const QPointF &to) override;
    void overlayMouseDown(const QPointF &at) override;
    void overlayMouseDragged(const QPointF &to) override;
    void overlayMouseUp(const QPointF &at) override;
    void overlayCancel() override;

private:
    bool buildWindows();
    void closeWindows();
    void hoverTick();
    void updateHover(const QPointF &at);
    void refreshViews();
    void screensChanged();
    void finish(std::optional<CaptureTarget> target);
    void showState(const OverlayState &state);
    QRectF toTopLeft(const QRectF &bottomLeft) const;

    Platform &platform_;
    OverlaySurfaceFactory makeSurface_;
    bool isActive_ = false;
    std::vector<std::unique_ptr<OverlaySurface>> windows_;
    std::vector<ScreenWindow> candidates_;
    LocalKeyMonitor::Token keyMonitor_ = 0;
    ScreenChanges::Token screenObserver_ = 0;
    std::optional<Scheduler::Handle> hoverTimer_;
    std::optional<ScreenWindow> hovered_;
    // Where the views last saw the pointer, while open.
    std::optional<QPointF> seenPointer_;
    std::optional<QPointF> anchor_;
    std::optional<QPointF> current_;
    bool dragging_ = false;
    Completion completion_;
    WeakSelf<OverlayController> self_;
};

// The rectangle spanned by two corners, whatever their order.
QRectF spannedRect(const QPointF &a, const QPointF &b);

} // namespace orvel
