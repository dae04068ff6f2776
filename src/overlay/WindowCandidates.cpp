// SPDX-License-Identifier: MIT
#include "WindowCandidates.h"

#include "capture/ScreenGeometry.h"
#include "platform/Platform.h"

#include <QVariantMap>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace orvel {

namespace {

// Numbers only: text that happens to read as a number, or a boolean, is not one.
std::optional<double> numberIn(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        // A double holds whole numbers exactly only up to 2^53, so a larger 64-bit value is
        // rounded here. That is why windowNumberIn() reads integers in their own type instead.
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

// A missing key and a value that is not a number both give nullopt, so callers cannot tell them
// apart.
std::optional<double> numberAt(const QVariantMap &entry, const QString &key)
{
    const auto it = entry.constFind(key);
    return it == entry.constEnd() ? std::nullopt : numberIn(*it);
}

// Only a whole number in 0...2^32-1 names a window; anything else is not
// converted by rounding or wrapping.
std::optional<std::uint32_t> windowNumberIn(const QVariantMap &entry)
{
    const auto it = entry.constFind(QStringLiteral("number"));
    if (it == entry.constEnd())
        return std::nullopt;
    switch (it->typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = it->toDouble();
        // Written as a negated range test so that NaN fails it too. The range is checked before
        // the cast below, since converting an out-of-range double to an integer is undefined.
        // 4294967295.0 passes, 7.5 and -1.0 do not.
        if (!(d >= 0 && d <= std::numeric_limits<std::uint32_t>::max()) || std::trunc(d) != d)
            return std::nullopt;
        return static_cast<std::uint32_t>(d);
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::UShort: {
        const qulonglong u = it->toULongLong();
        if (u > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        return static_cast<std::uint32_t>(u);
    }
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: {
        const qlonglong s = it->toLongLong();
        // Negative values are refused before the cast, which would turn -1 into 4294967295, a
        // valid-looking id.
        if (s < 0 || s > qlonglong(std::numeric_limits<std::uint32_t>::max()))
            return std::nullopt;
        return static_cast<std::uint32_t>(s);
    }
    default:
        return std::nullopt;
    }
}

// A rectangle needs all four numbers; a partial one is no rectangle.
std::optional<QRectF> boundsIn(const QVariantMap &entry)
{
    const auto it = entry.constFind(QStringLiteral("bounds"));
    if (it == entry.constEnd() || it->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap bounds = it->toMap();
    const auto x = numberAt(bounds, QStringLiteral("X"));
    const auto y = numberAt(bounds, QStringLiteral("Y"));
    const auto width = numberAt(bounds, QStringLiteral("Width"));
    const auto height = numberAt(bounds, QStringLiteral("Height"));
    // Tests presence, not value: an X or Y of 0 is an ordinary coordinate. Negative sides also
    // pass, which is why candidateFrom() compares magnitudes and containsPoint() normalizes.
    if (!x || !y || !width || !height)
        return std::nullopt;
    return QRectF(*x, *y, *width, *height);
}

// Both limits are inclusive, in opposite directions: a side of exactly 40 is kept, an alpha of
// exactly 0.05 is dropped.
constexpr double minimumSide = 40;
constexpr double invisibleAlpha = 0.05;

std::optional<ScreenWindow> candidateFrom(const QVariantMap &entry, qint64 ownPid)
{
    // An empty optional differs from 0.0, so an entry without a numeric layer is dropped as well.
    if (numberAt(entry, QStringLiteral("layer")) != 0.0)
        return std::nullopt;
    // Here a missing value works the other way: an empty optional never equals the pid, so an
    // entry of unknown owner stays in.
    if (numberAt(entry, QStringLiteral("ownerPID")) == double(ownPid))
        return std::nullopt;
    // An entry without an alpha counts as visible.
    if (const auto alpha = numberAt(entry, QStringLiteral("alpha")); alpha && *alpha <= invisibleAlpha)
        return std::nullopt;
    const auto id = windowNumberIn(entry);
    if (!id)
        return std::nullopt;
    const auto bounds = boundsIn(entry);
    if (!bounds)
        return std::nullopt;
    // Sizes count by their magnitude; a NaN side fails the comparison and drops the entry.
    if (!(std::abs(bounds->width()) >= minimumSide && std::abs(bounds->height()) >= minimumSide))
        return std::nullopt;
    // The name is optional: a missing or non-text one becomes an empty string and does not cost
    // the window its place.
    const QVariant name = entry.value(QStringLiteral("ownerName"));
    return ScreenWindow{*id, *bounds, name.typeId() == QMetaType::QString ? name.toString() : QString()};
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

std::vector<ScreenWindow> filterWindowCandidates(const QVariantList &entries, qint64 ownPid)
{
    // Checked in a pass of its own, before anything is collected. A map that merely fails
    // candidateFrom() is skipped alone in the second pass, and the order of the entries is kept,
    // which windowCandidate() relies on.
    for (const QVariant &entry : entries)
        if (entry.typeId() != QMetaType::QVariantMap)
            return {};
    std::vector<ScreenWindow> out;
    for (const QVariant &entry : entries)
        if (auto candidate = candidateFrom(entry.toMap(), ownPid))
            out.push_back(std::move(*candidate));
    return out;
}

std::vector<ScreenWindow> listWindowCandidates()
{
    const std::optional<QVariantList> entries = platform().windowList().onScreenWindows();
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
