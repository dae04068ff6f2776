// SPDX-License-Identifier: MIT
#pragma once

#include "OverlaySurface.h"
#include "platform/ScreenCover.h"

#include <QImage>
#include <QRect>

#include <memory>

namespace orvel {

// The overlay of one screen where the desktop keeps a cover of its own kind
// over everything (a layer surface on Wayland): the same drawing as
// OverlayView, painted by Orvel and handed to the desktop, and the cover's
// pointer and Escape turned into the delegate's calls.
class CoverOverlay final : public OverlaySurface {
public:
    // Nothing where the desktop offers no cover.
    static std::unique_ptr<CoverOverlay> create(const QRectF &frame, OverlayViewDelegate &delegate);
    ~CoverOverlay() override;
    CoverOverlay(const CoverOverlay &) = delete;
    CoverOverlay &operator=(const CoverOverlay &) = delete;

    QRectF frame() const override { return frame_; }
    void setState(const OverlayState &state) override;
    void orderFront() override;
    // The cover holds the keyboard from the moment it shows.
    void makeKey() override {}
    void orderOut() override;

private:
    // What the cover's handlers reach; cut off when this goes, for events
    // the cover still delivers.
    struct Link {
        OverlayViewDelegate *delegate = nullptr;
    };
    CoverOverlay(const QRectF &frame, std::shared_ptr<Link> link, QImage backdrop);
    void repaint();

    QRectF frame_;
    QRect root_;
    std::shared_ptr<Link> link_;
    std::unique_ptr<ScreenCover> cover_;
    OverlayState state_;
    QImage backdrop_;
    bool shown_ = false;
};

} // namespace orvel
