#include "ScreenGeometry.h"

#include "platform/CoordinateSpace.h"
#include "platform/Platform.h"

namespace orvel {

std::vector<Screen> screens()
{
    const std::vector<MonitorInfo> monitors = platform().screens().monitors();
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

double primaryScreenHeight() { return primaryScreenHeight(screens()); }

QRectF flipRect(const QRectF &rect)
{
    const double h = primaryScreenHeight();
    return {rect.x(), h - rect.y() - rect.height(), rect.width(), rect.height()};
}

QPointF flipPoint(const QPointF &point) { return {point.x(), primaryScreenHeight() - point.y()}; }

bool pointInFrame(const QPointF &p, const QRectF &f)
{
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

std::optional<Screen> screenContaining(const QPointF &point) { return screenContaining(point, screens()); }

std::optional<QRectF> screensUnion(const std::vector<Screen> &list)
{
    const double h = primaryScreenHeight(list);
    std::optional<QRectF> result;
    for (const Screen &s : list) {
        const QRectF f = s.frame;
        const QRectF topLeft(f.x(), h - f.y() - f.height(), f.width(), f.height());
        result = result ? result->united(topLeft) : topLeft;
    }
    return result;
}

std::optional<QRectF> screensUnion() { return screensUnion(screens()); }

QRectF rootRectFromBottomLeft(const QRectF &rect)
{
    const CoordinateSpace space = CoordinateSpace::of(platform().screens().monitors());
    const auto r = space.rootFromTopLeft(space.flip({rect.x(), rect.y(), rect.width(), rect.height()}));
    return {r.x, r.y, r.width, r.height};
}

std::optional<QPointF> mouseLocation()
{
    ScreenSource &source = platform().screens();
    const std::optional<RootPoint> p = source.pointer();
    if (!p)
        return std::nullopt;
    double x = 0, y = 0;
    CoordinateSpace::of(source.monitors()).bottomLeftFromRoot(p->x, p->y, x, y);
    return QPointF(x, y);
}

} // namespace orvel
