// SPDX-License-Identifier: MIT
#include "OverlayWindow.h"

#include "CoverOverlay.h"
#include "OverlayView.h"
#include "capture/ScreenGeometry.h"
#include "capture/ScreenScale.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace orvel {

void OverlayWindow::DeleteLater::operator()(QWidget *widget) const
{
    widget->hide();
    widget->deleteLater();
}

OverlayWindow::OverlayWindow(const QRectF &frame, OverlayViewDelegate &delegate)
    : frame_(frame)
    , root_(rootRectFromBottomLeft(frame).toRect())
    , translucent_(platform().capabilities().liveBehindWindows)
    // Override-redirect: no window manager moves, decorates or stacks it, so it
    // stays exactly over its screen and above everything.
    , window_(new QWidget(nullptr, Qt::BypassWindowManagerHint | Qt::FramelessWindowHint
                                       | Qt::WindowStaysOnTopHint | Qt::Tool))
{
    if (translucent_)
        window_->setAttribute(Qt::WA_TranslucentBackground);

    view_ = new OverlayView(window_.get());
    view_->delegate = &delegate;
    view_->screenOrigin = frame.topLeft();
    auto *layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // Taken now, while the window is not on screen yet: it must not see itself.
    if (!translucent_)
        view_->setBackdrop(platform().screenSnapshot(root_));

    const Capabilities can = platform().capabilities();
    placesItself_ = can.placesWindows;
    grabsInput_ = can.grabsInput;
    if (!placesItself_) {
        // Where clients cannot place windows, full screen on the right output
        // covers it exactly.
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->geometry() == root_)
                window_->setScreen(screen);
        window_->resize(root_.size());
        return;
    }
    // Qt lays windows out in device-independent pixels of the screen they are on.
    const ScreenScale scale = ScreenScale::of(root_);
    if (scale.screen)
        window_->setScreen(scale.screen);
    window_->setGeometry(scale.logicalFromRoot(root_));
}

OverlayWindow::~OverlayWindow()
{
    releaseInput();
    // Events still queued for the view must not reach a controller that may be gone.
    view_->delegate = nullptr;
}

void OverlayWindow::setState(const OverlayState &state)
{
    view_->state = state;
    view_->update();
}

void OverlayWindow::orderFront()
{
    if (placesItself_)
        window_->show();
    else
        window_->showFullScreen();
    window_->raise();
}

void OverlayWindow::makeKey()
{
    if (!window_->isVisible())
        orderFront();
    // An override-redirect window is given the input focus by Qt itself.
    window_->activateWindow();
    view_->setFocus(Qt::ActiveWindowFocusReason);
    if (!grabsInput_)
        return;
    // Within the program, every mouse and key event goes to the view.
    view_->grabMouse();
    view_->grabKeyboard();
    stopRetrying();
    if (tryGrab())
        return;
    Scheduler &scheduler = platform().scheduler();
    retryUntil_ = scheduler.now() + grabRetryFor;
    retry_ = scheduler.every(grabRetryInterval, [this] {
        if (tryGrab() || platform().scheduler().now() >= retryUntil_)
            stopRetrying();
    });
}

bool OverlayWindow::tryGrab()
{
    QWindow *handle = window_->windowHandle();
    if (!handle)
        return false;
    // Asking again for a grab we hold only renews it.
    if (!pointerHeld_)
        pointerHeld_ = handle->setMouseGrabEnabled(true);
    if (!keyboardHeld_)
        keyboardHeld_ = handle->setKeyboardGrabEnabled(true);
    return holdsInput();
}

void OverlayWindow::stopRetrying()
{
    if (retry_)
        platform().scheduler().cancel(*retry_);
    retry_.reset();
}

void OverlayWindow::releaseInput()
{
    stopRetrying();
    view_->releaseMouse();
    view_->releaseKeyboard();
    if (QWindow *handle = window_->windowHandle()) {
        if (pointerHeld_)
            handle->setMouseGrabEnabled(false);
        if (keyboardHeld_)
            handle->setKeyboardGrabEnabled(false);
    }
    pointerHeld_ = false;
    keyboardHeld_ = false;
}

void OverlayWindow::orderOut()
{
    releaseInput();
    window_->hide();
}

std::unique_ptr<OverlaySurface> makeOverlaySurface(const QRectF &frame, OverlayViewDelegate &delegate)
{
    // Where the desktop has its own kind of cover, above panels and with no
    // taskbar entry, rather than a window of ours.
    if (std::unique_ptr<CoverOverlay> cover = CoverOverlay::create(frame, delegate))
        return cover;
    return std::make_unique<OverlayWindow>(frame, delegate);
}

} // namespace orvel
