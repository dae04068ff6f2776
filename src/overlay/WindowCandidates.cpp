// SPDX-License-Identifier: MIT
#include "WindowCandidates.h"

#include "capture/ScreenGeometry.h"
#include "platform/Platform.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>

namespace orvel {

namespace {

// Both limits are inclusive, in opposite directions: a side of exactly 40 is kept, an alpha of
// exactly 0.05 is dropped.
constexpr double minimumSide = 40;
constexpr double invisibleAlpha = 0.05;

std::optional<ScreenWindow> candidateFrom(const WindowDescription &entry, qint64 ownPid)
{
    if (entry.layer != 0 || entry.ownerPid == ownPid)
        return std::nullopt;
    if (entry.alpha && *entry.alpha <= invisibleAlpha)
        return std::nullopt;
    // Sizes count by their magnitude; a NaN side fails the comparison and drops the entry.
    if (!(std::abs(entry.bounds.width()) >= minimumSide && std::abs(entry.bounds.height()) >= minimumSide))
        return std::nullopt;
    return ScreenWindow{entry.number, entry.bounds, entry.ownerName};
}

// Left and top edges belong to the rectangle, right and bottom do not,
// whichever way round its sides were given.
bool containsPoint(const QRectF &rect, const QPointF &p)
{
    // A rectangle with x 100 and width -50 becomes 50 to 100, so x = 50 is inside and x = 100 is
    // not. Windows that share an edge therefore never both claim a point on it.
    const QRectF r = rect.normalized();
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

} // namespace

std::vector<ScreenWindow> filterWindowCandidates(const std::vector<WindowDescription> &entries, qint64 ownPid)
{
    std::vector<ScreenWindow> out;
    for (const WindowDescription &entry : entries)
        if (auto candidate = candidateFrom(entry, ownPid))
            out.push_back(std::move(*candidate));
    return out;
}

std::vector<ScreenWindow> listWindowCandidates()
{
    const std::optional<std::vector<WindowDescription>> entries = platform().windowList().onScreenWindows();
    if (!entries)
        return {};
    return filterWindowCandidates(*entries, qint64(::getpid()));
}

std::optional<ScreenWindow> windowCandidate(const QPointF &at, const std::vector<ScreenWindow> &in)
{
    if (in.empty())
        return std::nullopt;
    // The pointer comes in bottom-left coordinates while cgBounds count down from the top, so y is
    // flipped about the primary screen's height: with 1080, a y of 1000 becomes 80.
    const QPointF q(at.x(), primaryScreenHeight() - at.y());
    // The list runs front to back, so the first hit is the window on top at that point.
    for (const ScreenWindow &window : in)
        if (containsPoint(window.cgBounds, q))
            return window;
    return std::nullopt;
}

} // namespace orvel
