// SPDX-License-Identifier: MIT
#include "X11WindowList.h"

#include "RandrMonitors.h"
#include "X11Connection.h"
#include "platform/CoordinateSpace.h"

#include <QByteArrayList>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace orvel {

namespace {

enum AtomName {
    ClientListStacking,
    CurrentDesktop,
    WmDesktop,
    WmState,
    WmStateHidden,
    WmPid,
    WmWindowOpacity,
    FrameExtents,
    WmWindowType,
    TypeNormal,
    TypeDialog,
    TypeUtility,
    TypeDesktop,
    TypeDock,
    TypeToolbar,
    TypeMenu,
    TypeSplash,
    TypeNotification,
    TypeDropdownMenu,
    TypePopupMenu,
    TypeCombo,
    TypeTooltip,
    TypeDnd,
    AtomCount
};

constexpr std::array<const char *, AtomCount> atomNames{
    "_NET_CLIENT_LIST_STACKING",
    "_NET_CURRENT_DESKTOP",
    "_NET_WM_DESKTOP",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_DND",
};

// The layer of each window type, ordered as desktops usually stack them: the
// desktop below everything, floating tool windows just above ordinary ones,
// then splash screens, docks and panels, notifications, open menus, tooltips
// and dragged icons. Only 0 makes a window a candidate; the other values just
// keep the order readable.
struct TypeLayer {
    AtomName type;
    int layer;
};
constexpr std::array<TypeLayer, 14> typeLayers{{
    {TypeNormal, 0},
    {TypeDialog, 0},
    {TypeUtility, 0},
    {TypeDesktop, -1000},
    {TypeToolbar, 3},
    {TypeMenu, 3}, // a torn-off menu
    {TypeSplash, 8},
    {TypeDock, 20},
    {TypeNotification, 25},
    {TypeDropdownMenu, 101},
    {TypePopupMenu, 101},
    {TypeCombo, 101},
    {TypeTooltip, 200},
    {TypeDnd, 500},
}};

// _NET_WM_DESKTOP of a window shown on every desktop.
constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
// _NET_WM_WINDOW_OPACITY of a fully opaque window.
constexpr double opaque = 0xFFFFFFFF;
// How much of a property to ask for, in 32-bit units.
constexpr std::uint32_t listLength = 1 << 16;
constexpr std::uint32_t atomListLength = 64;
constexpr std::uint32_t classLength = 256;

// A reply and its error, both ours to free; the error is only dropped (the
// window went away between the list and the question), never left queued.
template <class Reply, class Cookie>
XcbReply<Reply> await(xcb_connection_t *conn, Cookie cookie,
                      Reply *(*replyOf)(xcb_connection_t *, Cookie, xcb_generic_error_t **))
{
    xcb_generic_error_t *rawError = nullptr;
    XcbReply<Reply> reply(replyOf(conn, cookie, &rawError));
    XcbReply<xcb_generic_error_t> error(rawError);
    return reply;
}

XcbReply<xcb_get_property_reply_t> awaitProperty(xcb_connection_t *conn, xcb_get_property_cookie_t cookie)
{
    return await(conn, cookie, &xcb_get_property_reply);
}

// The 32-bit items of a property of the given type; empty when it is absent or of another type.
std::vector<std::uint32_t> items32(const xcb_get_property_reply_t *reply, xcb_atom_t type)
{
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4;
    std::vector<std::uint32_t> out(count);
    if (count)
        std::memcpy(out.data(), xcb_get_property_value(reply), count * 4);
    return out;
}

std::optional<std::uint32_t> cardinal(const xcb_get_property_reply_t *reply)
{
    const std::vector<std::uint32_t> v = items32(reply, XCB_ATOM_CARDINAL);
    return v.empty() ? std::nullopt : std::optional(v.front());
}

// WM_CLASS holds "instance\0class\0"; the class names the application.
QString applicationName(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8)
        return {};
    const char *data = static_cast<const char *>(xcb_get_property_value(reply));
    const QList<QByteArray> parts =
        QByteArray(data, xcb_get_property_value_length(reply)).split('\0');
    if (parts.size() > 1 && !parts[1].isEmpty())
        return QString::fromLocal8Bit(parts[1]);
    return parts.isEmpty() ? QString() : QString::fromLocal8Bit(parts[0]);
}

// The requests of one window, all sent before any reply is read.
struct Questions {
    xcb_window_t window;
    xcb_get_window_attributes_cookie_t attributes;
    xcb_get_geometry_cookie_t geometry;
    xcb_translate_coordinates_cookie_t position;
    xcb_get_property_cookie_t pid, opacity, type, state, desktop, extents, wmClass;
};

} // namespace

struct X11WindowList::Atoms {
    std::array<xcb_atom_t, AtomCount> of{};
    xcb_atom_t operator[](AtomName name) const { return of[name]; }

    int layerOf(const std::vector<xcb_atom_t> &types) const
    {
        // The types come in the window's order of preference: the first known one decides.
        for (xcb_atom_t type : types)
            for (const TypeLayer &t : typeLayers)
                if (of[t.type] == type)
                    return t.layer;
        return 0;
    }
};

X11WindowList::X11WindowList() = default;
X11WindowList::~X11WindowList() = default;

X11Connection *X11WindowList::connection()
{
    return connection_.get([this](X11Connection &connection) {
        xcb_connection_t *conn = connection.get();
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
        for (std::size_t i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(conn, 0, static_cast<std::uint16_t>(std::strlen(atomNames[i])), atomNames[i]);
        auto atoms = std::make_unique<Atoms>();
        for (std::size_t i = 0; i < AtomCount; ++i) {
            auto reply = await(conn, cookies[i], &xcb_intern_atom_reply);
            if (!reply)
                return false;
            atoms->of[i] = reply->atom;
        }
        atoms_ = std::move(atoms);
        return true;
    });
}

std::optional<std::vector<WindowDescription>> X11WindowList::onScreenWindows()
{
    X11Connection *connection = this->connection();
    if (!connection)
        return std::nullopt;
    xcb_connection_t *conn = connection->get();
    const xcb_window_t root = connection->root();
    const Atoms &atoms = *atoms_;

    const auto stackingCookie =
        xcb_get_property(conn, 0, root, atoms[ClientListStacking], XCB_ATOM_WINDOW, 0, listLength);
    const auto desktopCookie = xcb_get_property(conn, 0, root, atoms[CurrentDesktop], XCB_ATOM_CARDINAL, 0, 1);
    const auto treeCookie = xcb_query_tree(conn, root);
    // The monitors are read while those replies travel.
    const CoordinateSpace space = CoordinateSpace::of(readRandrMonitors(conn, connection->screen()));
    const auto stacking = awaitProperty(conn, stackingCookie);
    const auto currentDesktop = cardinal(awaitProperty(conn, desktopCookie).get());
    const auto tree = await(conn, treeCookie, &xcb_query_tree_reply);

    // Both lists run bottom to top; the caller wants the front-most first.
    std::vector<xcb_window_t> windows;
    if (stacking && stacking->type == XCB_ATOM_WINDOW) {
        windows = items32(stacking.get(), XCB_ATOM_WINDOW);
    } else if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    } else {
        return std::nullopt;
    }
    std::reverse(windows.begin(), windows.end());

    std::vector<Questions> questions;
    questions.reserve(windows.size());
    for (xcb_window_t w : windows) {
        auto property = [&](AtomName name, xcb_atom_t type, std::uint32_t length) {
            return xcb_get_property(conn, 0, w, atoms[name], type, 0, length);
        };
        questions.push_back({w, xcb_get_window_attributes(conn, w), xcb_get_geometry(conn, w),
                             xcb_translate_coordinates(conn, w, root, 0, 0),
                             property(WmPid, XCB_ATOM_CARDINAL, 1),
                             property(WmWindowOpacity, XCB_ATOM_CARDINAL, 1),
                             property(WmWindowType, XCB_ATOM_ATOM, atomListLength),
                             property(WmState, XCB_ATOM_ATOM, atomListLength),
                             property(WmDesktop, XCB_ATOM_CARDINAL, 1),
                             property(FrameExtents, XCB_ATOM_CARDINAL, 4),
                             xcb_get_property(conn, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, classLength / 4)});
    }

    std::vector<WindowDescription> entries;
    for (const Questions &q : questions) {
        // Every reply is read, even of a window already ruled out, so none is left queued.
        const auto attributes = await(conn, q.attributes, &xcb_get_window_attributes_reply);
        const auto geometry = await(conn, q.geometry, &xcb_get_geometry_reply);
        const auto position = await(conn, q.position, &xcb_translate_coordinates_reply);
        const auto pid = cardinal(awaitProperty(conn, q.pid).get());
        const auto opacity = cardinal(awaitProperty(conn, q.opacity).get());
        const auto types = items32(awaitProperty(conn, q.type).get(), XCB_ATOM_ATOM);
        const auto states = items32(awaitProperty(conn, q.state).get(), XCB_ATOM_ATOM);
        const auto desktop = cardinal(awaitProperty(conn, q.desktop).get());
        const auto extents = items32(awaitProperty(conn, q.extents).get(), XCB_ATOM_CARDINAL);
        const QString name = applicationName(awaitProperty(conn, q.wmClass).get());

        if (!attributes || !geometry || !position)
            continue; // gone since the list was read
        if (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect
            || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        if (std::find(states.begin(), states.end(), atoms[WmStateHidden]) != states.end())
            continue;
        if (desktop && currentDesktop && *desktop != allDesktops && *desktop != *currentDesktop)
            continue;

        // The translated origin lies inside the border; the border is part of the frame.
        const double border = geometry->border_width;
        CoordinateSpace::Rect frame{position->dst_x - border, position->dst_y - border,
                                    geometry->width + 2 * border, geometry->height + 2 * border};
        if (extents.size() == 4) {
            frame.x -= extents[0];
            frame.y -= extents[2];
            frame.width += double(extents[0]) + extents[1];
            frame.height += double(extents[2]) + extents[3];
        }
        const CoordinateSpace::Rect bounds = space.topLeftFromRoot(frame);

        WindowDescription entry;
        entry.layer = atoms.layerOf(types);
        if (pid)
            entry.ownerPid = qint64(*pid);
        if (opacity)
            entry.alpha = double(*opacity) / opaque;
        entry.number = q.window;
        entry.bounds = QRectF(bounds.x, bounds.y, bounds.width, bounds.height);
        entry.ownerName = name;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace orvel
