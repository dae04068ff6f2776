// SPDX-License-Identifier: MIT
#include "CoverOverlay.h"

#include "OverlayView.h"
#include "capture/ScreenGeometry.h"
#include "platform/Platform.h"

#include <QPainter>
#include <QTimer>

namespace orvel {

CoverOverlay::CoverOverlay(const QRectF &frame, std::shared_ptr<Link> link, QImage backdrop)
    : frame_(frame), root_(rootRectFromBottomLeft(frame).toRect()), link_(std::move(link)), backdrop_(std::move(backdrop))
{
}

std::unique_ptr<CoverOverlay> CoverOverlay::create(const QRectF &frame, OverlayViewDelegate &delegate)
{
    auto link = std::make_shared<Link>(Link{&delegate});
    const QRect root = rootRectFromBottomLeft(frame).toRect();
    // The views' points are in the bottom-left space.
    const auto global = [](const QPointF &rootPoint) { return flipPoint(rootPoint); };
    ScreenCover::Handlers handlers;
    handlers.moved = [link, global](QPointF at, bool leftHeld) {
        if (!link->delegate)
            return;
        if (leftHeld)
            link->delegate->overlayMouseDragged(global(at));
        else
            link->delegate->overlayMouseMoved(global(at));
    };
    handlers.pressed = [link, global](QPointF at, Qt::MouseButton button) {
        if (!link->delegate)
            return;
        if (button == Qt::LeftButton)
            link->delegate->overlayMouseDown(global(at));
        else if (button == Qt::RightButton)
            link->delegate->overlayCancel();
    };
    handlers.released = [link, global](QPointF at, Qt::MouseButton button) {
        if (link->delegate && button == Qt::LeftButton)
            link->delegate->overlayMouseUp(global(at));
    };
    handlers.escape = [link] {
        if (link->delegate)
            link->delegate->overlayCancel();
    };
    // Asked first: where there is none, the window that stands in takes its
    // own picture of the screen, which is slow enough to take only once.
    std::unique_ptr<ScreenCover> cover = platform().makeScreenCover(root, std::move(handlers));
    if (!cover)
        return nullptr;
    // Taken now, while the cover has no picture and so is not on screen: it
    // must not see itself.
    QImage backdrop;
    if (!platform().capabilities().liveBehindWindows)
        backdrop = platform().screenSnapshot(root);
    if (!backdrop.isNull() && root.width() > 0)
        backdrop.setDevicePixelRatio(double(backdrop.width()) / root.width());
    std::unique_ptr<CoverOverlay> self(new CoverOverlay(frame, std::move(link), std::move(backdrop)));
    self->cover_ = std::move(cover);
    return self;
}

CoverOverlay::~CoverOverlay()
{
    link_->delegate = nullptr;
    // This may run inside one of the cover's handlers (a click that answers
    // the overlay): the cover goes once that handler has returned.
    std::shared_ptr<ScreenCover> cover(std::move(cover_));
    QTimer::singleShot(0, [cover] {});
}

void CoverOverlay::setState(const OverlayState &state)
{
    state_ = state;
    if (shown_)
        repaint();
}

void CoverOverlay::orderFront()
{
    shown_ = true;
    repaint();
}

void CoverOverlay::orderOut()
{
    shown_ = false;
    cover_->hide();
}

void CoverOverlay::repaint()
{
    const int scale = cover_->scale();
    QImage picture(root_.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        OverlayView::paint(painter, root_.size(), state_, frame_.topLeft(), backdrop_.isNull() ? nullptr : &backdrop_);
    }
    cover_->show(picture);
}

} // namespace orvel
