// SPDX-License-Identifier: MIT
#include "X11Compositor.h"

#include "CompositingManager.h"
#include "X11Connection.h"
#include "X11ScreenGrabber.h"

#include <QPainter>

#include <string>

namespace orvel {

// Answers two questions about the default screen, whether something composites it and what it
// shows now, each over a short-lived connection of its own. A snapshot clips the wanted rectangle
// to the root, grabs that part and paints it onto a black image of the full requested size.
bool compositingManagerRunning()
{
    const std::unique_ptr<X11Connection> conn = X11Connection::open();
    return conn && compositingManagerRuns(*conn);
}

QImage grabScreenSnapshot(const QRect &rootRect)
{
    if (rootRect.isEmpty())
        return {};
    const std::unique_ptr<X11Connection> conn = X11Connection::open();
    if (!conn)
        return {};
    const X11ScreenGrabber grabber(*conn);
    const RootRect wanted{rootRect.x(), rootRect.y(), rootRect.width(), rootRect.height()};
    const RootRect inside = wanted.intersected(grabber.rootRect());
    QImage out(rootRect.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    if (inside.empty())
        return out;
    std::string why;
    const std::optional<ScreenImage> grabbed = grabber.grab(inside, why);
    if (!grabbed)
        return {};
    // The grabber's rows are tightly packed RGB; wrap them without a copy and
    // let QPainter convert while placing them.
    const QImage rows(grabbed->row(0), grabbed->width(), grabbed->height(), 3 * grabbed->width(), QImage::Format_RGB888);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Moves from root to image coordinates: a rectangle starting at x = -10 is clipped to start at
    // 0, so its pixels land at column 10.
    painter.drawImage(QPoint(inside.x - rootRect.x(), inside.y - rootRect.y()), rows);
    return out;
}

} // namespace orvel
