// SPDX-License-Identifier: MIT
#include "ScreenScale.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace orvel {

namespace {

// The screen's area in root pixels.
QRect deviceArea(const QScreen &screen)
{
    const QRect g = screen.geometry();
    const double r = screen.devicePixelRatio();
    // Only the size is scaled, since the corner is already in root pixels: 1280x720 at 1920,0 with
    // ratio 1.5 becomes 1920x1080 at 1920,0.
    return {g.topLeft(), QSize(int(std::lround(g.width() * r)), int(std::lround(g.height() * r)))};
}

ScreenScale scaleOf(QScreen *screen)
{
    if (!screen)
        return {};
    const double r = screen->devicePixelRatio();
    // logicalFromRoot divides by the ratio, so it must not be zero.
    return {screen, r > 0 ? r : 1.0};
}

} // namespace

ScreenScale ScreenScale::of(const QRect &root)
{
    const QList<QScreen *> all = QGuiApplication::screens();
    for (QScreen *s : all)
        if (deviceArea(*s) == root)
            return scaleOf(s);
    // Rounding a fractional ratio can put the exact match off by a pixel; the centre still finds
    // the screen.
    for (QScreen *s : all)
        if (deviceArea(*s).contains(root.center()))
            return scaleOf(s);
    return scaleOf(QGuiApplication::primaryScreen());
}

QRect ScreenScale::logicalFromRoot(const QRect &root) const
{
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint(0, 0);
    const auto scaled = [this](int v) { return int(std::lround(v / ratio)); };
    // With the corner at 1920 and ratio 2, root x 2120 becomes 1920 + 200 / 2 = 2020.
    return {origin.x() + scaled(root.x() - origin.x()), origin.y() + scaled(root.y() - origin.y()),
            scaled(root.width()), scaled(root.height())};
}

int ScreenScale::pixels(double length) const { return int(std::lround(length * ratio)); }

} // namespace orvel
