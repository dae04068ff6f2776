// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Platform.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace orvel {

// A screen as the program sees it: its frame in the bottom-left space.
struct Screen {
    QRectF frame;
    friend bool operator==(const Screen &, const Screen &) = default;
};

// Every query reads the current monitors afresh, so a display plugged in or
// rearranged between two calls is taken into account.

// The screens, primary first (its frame starts at 0,0).
std::vector<Screen> screens(ScreenSource &source);
// A rectangle of the bottom-left space in root-window pixels, where windows are placed.
QRectF rootRectFromBottomLeft(const QRectF &rect, ScreenSource &source);
// The pointer in the bottom-left space; nothing when the server does not say.
std::optional<QPointF> mouseLocation(ScreenSource &source);

// The pure rules over a given list, for callers that hold one already.
double primaryScreenHeight(const std::vector<Screen> &screens);
std::optional<Screen> screenContaining(const QPointF &point, const std::vector<Screen> &screens);
std::optional<QRectF> screensUnion(const std::vector<Screen> &screens);
// The point-in-frame test of an unflipped frame: left and top edges in, right and bottom out.
bool pointInFrame(const QPointF &point, const QRectF &frame);
// (x, y, w, h) -> (x, H - y - h, w, h) for a primary screen of height H; the
// same formula converts both ways.
inline QRectF flipRect(const QRectF &rect, double primaryHeight)
{
    return {rect.x(), primaryHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

// The same, over the installed backend's screens: the program's windows.
// Inline, so that the command line, which reads its screens without the
// backend, links none of it.
inline std::vector<Screen> screens() { return screens(platform().screens()); }
inline QRectF rootRectFromBottomLeft(const QRectF &rect) { return rootRectFromBottomLeft(rect, platform().screens()); }
inline std::optional<QPointF> mouseLocation() { return mouseLocation(platform().screens()); }
// The height of the screen whose frame starts exactly at 0,0, else of the first; 0 with none.
inline double primaryScreenHeight() { return primaryScreenHeight(screens()); }
inline QRectF flipRect(const QRectF &rect) { return flipRect(rect, primaryScreenHeight()); }
inline QPointF flipPoint(const QPointF &point) { return {point.x(), primaryScreenHeight() - point.y()}; }
// The first screen containing the point (bottom-left space), else the main screen.
inline std::optional<Screen> screenContaining(const QPointF &point) { return screenContaining(point, screens()); }
// The union of all screen frames in the top-left space; nothing without screens.
inline std::optional<QRectF> screensUnion() { return screensUnion(screens()); }

} // namespace orvel
