// SPDX-License-Identifier: MIT
#include "ScreenGeometry.h"

#include "platform/CoordinateSpace.h"

namespace orvel {

// Converts monitor rectangles and the pointer from root-window pixels into a space whose y axis
// runs upwards, and tells which screen holds a point and what the screens cover together. This
// function builds the list that the pure functions take, in the order the source gives. That order
// matters: the primary height and the screen lookup both fall back on the first entry.
std::vector<Screen> screens(ScreenSource &source)
{
    const std::vector<MonitorInfo> monitors = source.monitors();
    const CoordinateSpace space = CoordinateSpace::of(monitors);
    std::vector<Screen> out;
    out.reserve(monitors.size());
    for (const MonitorInfo &m : monitors) {
        const auto r = space.bottomLeftFromRoot({double(m.x), double(m.y), double(m.width), double(m.height)});
        out.push_back({QRectF(r.x, r.y, r.width, r.height)});
    }
    return out;
}

double primaryScreenHeight(const std::vector<Screen> &list)
{
    if (list.empty())
        return 0;
    for (const Screen &s : list)
        if (s.frame.x() == 0 && s.frame.y() == 0)
            return s.frame.bottom();
    return list.front().frame.bottom();
}

bool pointInFrame(const QPointF &p, const QRectF &f)
{
    // With y growing upwards, top() is the lower edge on the display: a 1080 high frame at 0 holds
    // y = 1080 but not y = 0, so a point on the border of two stacked screens is in just one.
    return p.x() >= f.left() && p.x() < f.right() && p.y() > f.top() && p.y() <= f.bottom();
}

std::optional<Screen> screenContaining(const QPointF &point, const std::vector<Screen> &list)
{
    for (const Screen &s : list)
        if (pointInFrame(point, s.frame))
            return s;
    // The main screen: the primary, listed first.
    if (list.empty())
        return std::nullopt;
    return list.front();
}

std::optional<QRectF> screensUnion(const std::vector<Screen> &list)
{
    const double h = primaryScreenHeight(list);
    std::optional<QRectF> result;
    for (const Screen &s : list) {
        const QRectF f = s.frame;
        // Each frame flips about the primary's height, not its own: with 1080, a 1080 high screen
        // at y = 1080 lands at -1080.
        const QRectF topLeft = flipRect(f, h);
        result = result ? result->united(topLeft) : topLeft;
    }
    return result;
}

QRectF rootRectFromBottomLeft(const QRectF &rect, ScreenSource &source)
{
    const CoordinateSpace space = CoordinateSpace::of(source.monitors());
    const auto r = space.rootFromTopLeft(space.flip({rect.x(), rect.y(), rect.width(), rect.height()}));
    return {r.x, r.y, r.width, r.height};
}

std::optional<QPointF> mouseLocation(ScreenSource &source)
{
    const std::optional<RootPoint> p = source.pointer();
    if (!p)
        return std::nullopt;
    double x = 0, y = 0;
    CoordinateSpace::of(source.monitors()).bottomLeftFromRoot(p->x, p->y, x, y);
    return QPointF(x, y);
}

} // namespace orvel
