#include "X11Compositor.h"

#include "X11Connection.h"
#include "X11ScreenGrabber.h"

#include <QPainter>

#include <string>

namespace orvel {

namespace {

// The number of the connection's default screen, which names its selection.
int screenNumber(const X11Connection &conn)
{
    int n = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn.get())); it.rem; xcb_screen_next(&it), ++n)
        if (it.data->root == conn.root())
            return n;
    return 0;
}

} // namespace

bool compositingManagerRunning()
{
    const std::unique_ptr<X11Connection> conn = X11Connection::open();
    if (!conn)
        return false;
    const std::string name = "_NET_WM_CM_S" + std::to_string(screenNumber(*conn));
    // Only if it exists: an atom nobody interned has no owner either.
    const xcb_atom_t selection = conn->atom(name.c_str(), true);
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto cookie = xcb_get_selection_owner(conn->get(), selection);
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(conn->get(), cookie, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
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
    // The image made below borrows these pixels, so this must outlive the drawing.
    const std::optional<ScreenImage> grabbed = grabber.grab(inside, why);
    if (!grabbed)
        return {};
    // The grabber's rows are tightly packed RGB; wrap them without a copy and
    // let QPainter convert while placing them.
    const QImage rows(grabbed->row(0), grabbed->width(), grabbed->height(), 3 * grabbed->width(), QImage::Format_RGB888);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Shifts root coordinates to image coordinates: if the request starts at x = -20 and the
    // clipped part at 0, the pixels land at column 20.
    painter.drawImage(QPoint(inside.x - rootRect.x(), inside.y - rootRect.y()), rows);
    return out;
}

} // namespace orvel
