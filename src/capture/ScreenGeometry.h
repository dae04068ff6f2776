#pragma once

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
std::vector<Screen> screens();
// The height of the screen whose frame starts exactly at 0,0, else of the first; 0 with none.
double primaryScreenHeight();
// (x, y, w, h) -> (x, H - y - h, w, h); the same formula converts both ways.
QRectF flipRect(const QRectF &rect);
QPointF flipPoint(const QPointF &point);
// The first screen containing the point (bottom-left space), else the main screen.
std::optional<Screen> screenContaining(const QPointF &point);
// The union of all screen frames in the top-left space; nothing without screens.
std::optional<QRectF> screensUnion();
// A rectangle of the bottom-left space in root-window pixels, where windows are placed.
QRectF rootRectFromBottomLeft(const QRectF &rect);
// The pointer in the bottom-left space; nothing when the server does not say.
std::optional<QPointF> mouseLocation();

// The pure rules over a given list, for callers that hold one already.
double primaryScreenHeight(const std::vector<Screen> &screens);
std::optional<Screen> screenContaining(const QPointF &point, const std::vector<Screen> &screens);
std::optional<QRectF> screensUnion(const std::vector<Screen> &screens);
// The point-in-frame test of an unflipped frame: left and top edges in, right and bottom out.
bool pointInFrame(const QPointF &point, const QRectF &frame);

} // namespace orvel
