// SPDX-License-Identifier: MIT
#include "XInputMonitor.h"

#include "X11Connection.h"
#include "core/VirtualKeyMap.h"

#include <QGuiApplication>
#include <QSet>
#include <QSocketNotifier>
#include <QWindow>

// xcb's XInput header names a struct member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xinput.h>
#undef explicit

#include <algorithm>
#include <vector>

namespace orvel {

namespace {

// Raw events before XInput 2.1 stop while another client holds a grab; ask
// for the newer behaviour, accept any XInput 2.
constexpr std::uint16_t wantedMajor = 2, wantedMinor = 2;
constexpr std::uint8_t xcbKeycodeOffset = 8;
constexpr std::uint32_t leftButton = 1;

struct RootSelection {
    xcb_input_event_mask_t header;
    std::uint32_t mask;
};

} // namespace

XInputMonitor::XInputMonitor() = default;

XInputMonitor::~XInputMonitor()
{
    notifier_.reset();
    connection_.reset();
}

GlobalInputMonitor::Token XInputMonitor::addLeftMouseUpMonitor(std::function<void()> handler)
{
    return add(Monitor{std::move(handler), {}});
}

GlobalInputMonitor::Token XInputMonitor::addKeyDownMonitor(std::function<void(std::uint32_t)> handler)
{
    return add(Monitor{{}, std::move(handler)});
}

GlobalInputMonitor::Token XInputMonitor::add(Monitor monitor)
{
    if (!monitor.mouseUp && !monitor.keyDown)
        return 0;
    if (!connection_ && !connect())
        return 0;
    const Token token = nextToken_++;
    monitors_.emplace(token, std::move(monitor));
    return token;
}

void XInputMonitor::removeMonitor(Token token)
{
    if (monitors_.erase(token))
        closeWhenUnused();
}

bool XInputMonitor::connect()
{
    auto connection = X11Connection::open();
    if (!connection)
        return false;
    xcb_connection_t *conn = connection->get();
    const xcb_query_extension_reply_t *xinput = xcb_get_extension_data(conn, &xcb_input_id);
    if (!xinput || !xinput->present)
        return false;

    const auto versionCookie = xcb_input_xi_query_version(conn, wantedMajor, wantedMinor);
    const RootSelection selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
                                  XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    const auto selectCookie = xcb_input_xi_select_events_checked(conn, connection->root(), 1, &selection.header);
    const auto mappingCookie = xcb_get_pointer_mapping(conn);

    XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(conn, versionCookie, nullptr));
    XcbReply<xcb_generic_error_t> selectError(xcb_request_check(conn, selectCookie));
    XcbReply<xcb_get_pointer_mapping_reply_t> mapping(xcb_get_pointer_mapping_reply(conn, mappingCookie, nullptr));
    if (!version || version->major_version < 2 || selectError)
        return false;

    xinputOpcode_ = xinput->major_opcode;
    storeButtonMapping(mapping.get());
    connection_ = std::move(connection);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
    return true;
}

void XInputMonitor::disconnect()
{
    if (notifier_) {
        // This may run inside the notifier's own signal.
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    connection_.reset();
}

void XInputMonitor::closeWhenUnused()
{
    if (dispatching_ > 0 || !connection_)
        return;
    if (monitors_.empty() || xcb_connection_has_error(connection_->get()))
        disconnect();
}

void XInputMonitor::readEvents()
{
    ++dispatching_;
    // The notifier only sees bytes on the socket; xcb may already hold more
    // events in its own queue, so read until it has none.
    while (connection_) {
        XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(connection_->get()));
        if (!event)
            break;
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event.get());
            if (generic->extension == xinputOpcode_)
                dispatchRawEvent(event.get());
        } else if (type == XCB_MAPPING_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_mapping_notify_event_t *>(event.get());
            if (notify->request == XCB_MAPPING_POINTER)
                requestButtonMapping();
        }
    }
    --dispatching_;
    closeWhenUnused();
}

void XInputMonitor::requestButtonMapping()
{
    xcb_connection_t *conn = connection_->get();
    XcbReply<xcb_get_pointer_mapping_reply_t> mapping(
        xcb_get_pointer_mapping_reply(conn, xcb_get_pointer_mapping(conn), nullptr));
    if (mapping)
        storeButtonMapping(mapping.get());
}

void XInputMonitor::storeButtonMapping(const xcb_get_pointer_mapping_reply_t *mapping)
{
    buttonMapLength_ = 0;
    if (!mapping)
        return;
    const std::uint8_t *map = xcb_get_pointer_mapping_map(mapping);
    buttonMapLength_ = static_cast<std::uint8_t>(std::min<int>(mapping->map_len, sizeof buttonMap_));
    std::copy(map, map + buttonMapLength_, buttonMap_);
}

void XInputMonitor::dispatchRawEvent(const void *event)
{
    const auto *generic = static_cast<const xcb_ge_generic_event_t *>(event);
    if (generic->event_type == XCB_INPUT_RAW_BUTTON_RELEASE) {
        const auto *raw = static_cast<const xcb_input_raw_button_release_event_t *>(event);
        const std::uint32_t physical = raw->detail;
        const std::uint32_t logical =
            physical >= 1 && physical <= buttonMapLength_ ? buttonMap_[physical - 1] : physical;
        if (logical == leftButton && !releasedOverOwnWindow())
            leftMouseUp();
    } else if (generic->event_type == XCB_INPUT_RAW_KEY_PRESS) {
        const auto *raw = static_cast<const xcb_input_raw_key_press_event_t *>(event);
        if (raw->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT)
            return;
        if (raw->detail < xcbKeycodeOffset)
            return;
        if (const std::optional<std::uint32_t> code = virtualKeyCode(raw->detail - xcbKeycodeOffset))
            keyDown(*code);
    }
}

// Raw events do not say where they went. The window under the pointer, as the
// server routes input (input shapes honoured, so Orvel's click-through
// countdown does not count), tells whether the click was Orvel's own — its
// menus, windows, or its icon embedded in a tray — which the monitors are not
// about.
bool XInputMonitor::releasedOverOwnWindow()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || !connection_)
        return false;
    QSet<xcb_window_t> own;
    for (QWindow *window : QGuiApplication::allWindows())
        if (window->handle())
            own.insert(static_cast<xcb_window_t>(window->winId()));
    if (own.isEmpty())
        return false;
    xcb_connection_t *conn = connection_->get();
    xcb_window_t window = connection_->root();
    // Down the tree to the deepest window under the pointer; one request per level.
    for (int depth = 0; depth < 16; ++depth) {
        if (own.contains(window))
            return true;
        XcbReply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(conn, xcb_query_pointer(conn, window), nullptr));
        if (!pointer || pointer->child == XCB_WINDOW_NONE)
            break;
        window = pointer->child;
    }
    return own.contains(window);
}

// Handlers may add or remove monitors, their own included: walk a snapshot of
// the tokens, skip those removed meanwhile, and call a copy of each handler so
// that removing it does not destroy it mid-call.
void XInputMonitor::leftMouseUp()
{
    std::vector<Token> tokens;
    for (const auto &[token, monitor] : monitors_)
        if (monitor.mouseUp)
            tokens.push_back(token);
    for (const Token token : tokens) {
        const auto it = monitors_.find(token);
        if (it == monitors_.end())
            continue;
        const std::function<void()> handler = it->second.mouseUp;
        handler();
    }
}

void XInputMonitor::keyDown(std::uint32_t keyCode)
{
    std::vector<Token> tokens;
    for (const auto &[token, monitor] : monitors_)
        if (monitor.keyDown)
            tokens.push_back(token);
    for (const Token token : tokens) {
        const auto it = monitors_.find(token);
        if (it == monitors_.end())
            continue;
        const std::function<void(std::uint32_t)> handler = it->second.keyDown;
        handler(keyCode);
    }
}

} // namespace orvel
