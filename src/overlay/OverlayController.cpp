// SPDX-License-Identifier: MIT
#include "OverlayController.h"

#include "WindowCandidates.h"
#include "capture/ScreenGeometry.h"
#include "core/Logging.h"
#include "core/VirtualKeyMap.h"

#include <cmath>

namespace orvel {

namespace {
// Runs one interactive selection from begin to finish. begin opens a surface for each screen and
// starts a screen observer, a key monitor and a hover timer; pointer events from the surfaces,
// Escape, the timer and screen changes then all act on the same hover and drag state. Once a
// target is chosen or the selection is given up, finish tears everything down and schedules the
// answer. Pointer positions, surface frames and drawn state use the bottom-left space, while
// window bounds and answered rectangles use the top-left one, so flipRect stands at each crossing.
constexpr std::uint32_t escapeKeyCode = virtualKey::escape;

// A window is known by its number: a move of the same window redraws
// nothing. Where the desktop names windows by no number (Wayland), all are 0
// and only their frames tell them apart.
bool sameWindow(const ScreenWindow &a, const ScreenWindow &b)
{
    return a.id == b.id && (a.id != 0 || a.cgBounds == b.cgBounds);
}
} // namespace

QRectF spannedRect(const QPointF &a, const QPointF &b)
{
    // Corners (30, 10) and (10, 40) give x 10 to 30 and y 10 to 40, so width and height are never
    // negative whichever way the drag went.
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

OverlayController::OverlayController(Platform &platform, OverlaySurfaceFactory makeSurface)
    : platform_(platform), makeSurface_(std::move(makeSurface)),
      self_(this)
{
}

OverlayController::~OverlayController()
{
    // Goes first, so a callback still delivered during the teardown finds no controller. A
    // selection open at this point ends without its completion being called.
    self_.reset();
    if (keyMonitor_)
        platform_.localKeys().removeMonitor(keyMonitor_);
    if (screenObserver_)
        platform_.screenChanges().remove(screenObserver_);
    if (hoverTimer_)
        platform_.scheduler().cancel(*hoverTimer_);
    closeWindows();
}

void OverlayController::begin(Completion completion)
{
    if (isActive_)
        return;
    // Set together with the completion before any window is built: finish ignores an inactive
    // controller, so a failed build could not answer otherwise.
    isActive_ = true;
    completion_ = std::move(completion);
    // Listed before the overlay's own windows exist. The list then stays fixed until the screens
    // change; hovering only searches it.
    candidates_ = listWindowCandidates();
    if (!buildWindows()) {
        finish(std::nullopt);
        return;
    }
    screenObserver_ = platform_.screenChanges().observe(self_.weakly([](OverlayController &c) { c.screensChanged(); }));
    keyMonitor_ = platform_.localKeys().addKeyDownMonitor(
        [weak = self_.weak()](std::uint32_t keyCode) {
            if (keyCode != escapeKeyCode)
                return false;
            if (auto self = weak.lock())
                (**self).finish(std::nullopt);
            return true; // Escape stops here even when the controller is gone
        });
    hoverTimer_ = platform_.scheduler().every(hoverInterval, self_.weakly([](OverlayController &c) { c.hoverTick(); }));
    // Draws the first highlight at once instead of at the first tick. An unknown pointer counts as
    // (0, 0).
    updateHover(mouseLocation().value_or(QPointF()));
    qCDebug(lcCapture) << "overlay: open on" << windows_.size() << "screens," << candidates_.size() << "windows to pick";
}

bool OverlayController::buildWindows()
{
    const std::vector<Screen> list = screens();
    if (list.empty())
        return false;
    for (const Screen &screen : list)
        windows_.push_back(makeSurface_(screen.frame, *this));
    // Shown only after all are made, since making a surface can take a picture of the screen, as
    // CoverOverlay does.
    for (auto &w : windows_)
        w->orderFront();
    const std::optional<QPointF> pointer = mouseLocation();
    // The first screen takes the keyboard when the pointer is unknown or lies in no frame.
    OverlaySurface *key = windows_.front().get();
    for (auto &w : windows_)
        if (pointer && pointInFrame(*pointer, w->frame())) {
            key = w.get();
            break;
        }
    key->makeKey();
    return true;
}

void OverlayController::closeWindows()
{
    for (auto &w : windows_)
        w->orderOut();
    windows_.clear();
}

void OverlayController::hoverTick()
{
    if (dragging_)
        return;
    // Where the overlay has been told of the pointer, that is where it is: on
    // Wayland the desktop may know it only roughly (sway says which output
    // has the focus) or at the cost of a question to the compositor.
    const std::optional<QPointF> pointer = seenPointer_ ? seenPointer_ : mouseLocation();
    const std::optional<ScreenWindow> w =
        pointer ? windowCandidate(*pointer, candidates_) : std::optional<ScreenWindow>();
    // Returns when both are empty or both are the same window, so the 60 ticks a second repaint
    // only on a change.
    if (hovered_.has_value() == w.has_value() && (!w || sameWindow(*hovered_, *w)))
        return;
    hovered_ = w;
    refreshViews();
}

void OverlayController::updateHover(const QPointF &at)
{
    hovered_ = windowCandidate(at, candidates_);
    refreshViews();
}

void OverlayController::refreshViews()
{
    OverlayState state;
    if (hovered_)
        state.hoveredWindow = flipRect(hovered_->cgBounds);
    qCDebug(lcCapture) << "overlay: highlight" << (hovered_ ? hovered_->cgBounds : QRectF());
    showState(state);
}

void OverlayController::showState(const OverlayState &state)
{
    for (auto &w : windows_)
        w->setState(state);
}

// Only records the position; the next hoverTick looks up the window, however many moves arrive in
// between.
void OverlayController::overlayMouseMoved(const QPointF &to) { seenPointer_ = to; }

void OverlayController::overlayMouseDown(const QPointF &at)
{
    seenPointer_ = at;
    anchor_ = at;
    current_ = at;
}

void OverlayController::overlayMouseDragged(const QPointF &to)
{
    seenPointer_ = to;
    // No press is on record, for instance because screensChanged dropped it in mid-drag; the
    // movement is ignored until the next press.
    if (!anchor_)
        return;
    current_ = to;
    if (!dragging_) {
        // From (100, 100), a move to (103, 104) is exactly 5 away and still a click; (104, 104) is
        // about 5.7 away and starts the drag. Once started, moving back near the anchor does not
        // end it.
        if (std::hypot(to.x() - anchor_->x(), to.y() - anchor_->y()) <= dragThreshold)
            return;
        dragging_ = true;
    }
    OverlayState state;
    state.selection = spannedRect(*anchor_, to);
    state.isDragging = true;
    showState(state);
}

void OverlayController::overlayMouseUp(const QPointF &at)
{
    if (dragging_ && anchor_) {
        dragging_ = false;
        const QRectF r = spannedRect(*anchor_, at);
        anchor_.reset();
        current_.reset();
        // Both sides must reach the minimum: a drag of 40 by 6 answers nothing.
        if (r.width() >= minimumSelection && r.height() >= minimumSelection)
            finish(CaptureTarget::rect(toTopLeft(r)));
        else
            finish(std::nullopt); // too small to mean a rectangle: no fallback to a click
        return;
    }
    anchor_.reset();
    current_.reset();
    if (hovered_ && hovered_->id != 0)
        finish(CaptureTarget::window(hovered_->id));
    else if (hovered_)
        finish(CaptureTarget::rect(hovered_->cgBounds)); // a window the desktop names by no number: its frame
    else
        captureScreenUnderPointer();
}

void OverlayController::overlayCancel() { finish(std::nullopt); }

void OverlayController::captureScreenUnderPointer()
{
    const std::optional<Screen> screen = screenContaining(mouseLocation().value_or(QPointF()));
    if (!screen) {
        finish(std::nullopt);
        return;
    }
    finish(CaptureTarget::rect(toTopLeft(screen->frame)));
}

QRectF OverlayController::toTopLeft(const QRectF &r) const { return flipRect(r); }

// Surfaces are bound to the old frames, so they are rebuilt and any drag is abandoned. The
// observer, key monitor, timer and completion carry on, and the selection stays open unless no
// screen is left.
void OverlayController::screensChanged()
{
    if (!isActive_)
        return;
    anchor_.reset();
    current_.reset();
    dragging_ = false;
    hovered_.reset();
    seenPointer_.reset();
    closeWindows();
    candidates_ = listWindowCandidates();
    if (buildWindows())
        updateHover(mouseLocation().value_or(QPointF()));
    else
        finish(std::nullopt);
}

void OverlayController::finish(std::optional<CaptureTarget> target)
{
    if (!isActive_)
        return;
    // Cleared before the teardown, so a second ending, such as a release after Escape, returns
    // above and the completion is scheduled once.
    isActive_ = false;
    if (!target)
        qCDebug(lcCapture) << "overlay: cancelled";
    else if (const auto *w = std::get_if<CaptureTarget::Window>(&target->value))
        qCDebug(lcCapture) << "overlay: window" << Qt::hex << w->id;
    else if (const auto *r = std::get_if<CaptureTarget::Rect>(&target->value))
        qCDebug(lcCapture) << "overlay: rectangle" << r->rect;
    // The token is zeroed as it is handed over, so the destructor does not remove the monitor
    // again.
    if (keyMonitor_)
        platform_.localKeys().removeMonitor(std::exchange(keyMonitor_, 0));
    if (screenObserver_)
        platform_.screenChanges().remove(std::exchange(screenObserver_, 0));
    if (hoverTimer_)
        platform_.scheduler().cancel(*hoverTimer_);
    hoverTimer_.reset();
    // May destroy the surface whose event led here, so callers must not touch windows_ entries
    // after finish.
    closeWindows();
    candidates_.clear();
    hovered_.reset();
    seenPointer_.reset();
    anchor_.reset();
    current_.reset();
    dragging_ = false;
    // The scheduled call owns the completion and target and does not refer to the controller, so
    // the answer does not depend on its lifetime, and a new begin in the meantime cannot overwrite
    // it.
    Completion done = std::move(completion_);
    completion_ = nullptr;
    // Later, so that a capture started by the answer does not see the overlay.
    platform_.scheduler().after(answerDelay, [done = std::move(done), target] {
        if (done)
            done(target);
    });
}

} // namespace orvel
