// SPDX-License-Identifier: MIT
#pragma once

#include "overlay/OverlaySurface.h"

#include <QRectF>

// An overlay window that shows nothing and takes no input, for tests that
// drive the program's logic without a screen.
class SilentSurface final : public orvel::OverlaySurface {
public:
    explicit SilentSurface(QRectF frame) : frame_(frame) {}
    QRectF frame() const override { return frame_; }
    void setState(const orvel::OverlayState &) override {}
    void orderFront() override {}
    void makeKey() override {}
    void orderOut() override {}

private:
    QRectF frame_;
};
