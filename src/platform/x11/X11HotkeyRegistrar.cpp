// SPDX-License-Identifier: MIT
#include "X11HotkeyRegistrar.h"

#include "X11Connection.h"
#include "X11KeyGrab.h"
#include "core/Logging.h"
#include "core/ModifierFlags.h"
#include "core/VirtualKeyMap.h"

#include <QMetaObject>
#include <QSocketNotifier>

// xcb's XKB header names a struct member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <optional>

namespace orvel {

namespace {

constexpr std::uint32_t xcbKeycodeOffset = 8;
// Only the eight core modifiers; an event's state also carries buttons and the XKB group.
constexpr std::uint16_t coreModifiers = 0xff;
constexpr std::uint16_t keymapEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
constexpr std::uint16_t allMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
    | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
    | XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

// The X modifiers of the four program modifiers; other Carbon bits mean nothing here.
std::uint16_t xModifiers(std::uint32_t carbonBits)
{
    std::uint16_t mask = 0;
    if (carbonBits & carbon::control)
        mask |= XCB_MOD_MASK_CONTROL;
    if (carbonBits & carbon::option)
        mask |= XCB_MOD_MASK_1;
    if (carbonBits & carbon::shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (carbonBits & carbon::command)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

X11HotkeyRegistrar::X11HotkeyRegistrar() { connect(); }

X11HotkeyRegistrar::~X11HotkeyRegistrar()
{
    // The grabs ungrab through the connection: gone before it.
    registrations_.clear();
    notifier_.reset();
    connection_.reset();
}

bool X11HotkeyRegistrar::connect()
{
    auto connection = X11Connection::open();
    if (!connection)
        return false;
    xcb_connection_t *conn = connection->get();
    // Keymap changes made through XKB (a new layout) come as XKB events; the
    // core MappingNotify covers the rest. Without XKB the core one is enough.
    std::uint8_t firstEvent = 0;
    if (xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                    XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &firstEvent, nullptr)) {
        const xcb_xkb_select_events_details_t noDetails{};
        const xcb_void_cookie_t selected = xcb_xkb_select_events_aux_checked(
            conn, XCB_XKB_ID_USE_CORE_KBD, keymapEvents, 0, keymapEvents, allMapParts, allMapParts, &noDetails);
        XcbReply<xcb_generic_error_t> error(xcb_request_check(conn, selected));
        hasXkb_ = !error;
        xkbFirstEvent_ = firstEvent;
    }
    locks_ = X11LockModifiers::query(conn);
    connection_ = std::move(connection);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(conn), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
    return true;
}

void X11HotkeyRegistrar::setPressHandler(std::function<void(std::uint32_t)> handler)
{
    pressHandler_ = std::move(handler);
}

bool X11HotkeyRegistrar::registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers)
{
    unregisterHotkey(id);
    const auto refused = [&](const char *why) {
        qCDebug(lcHotkeys) << "X11 grab of" << keyCode << modifiers << "for" << id << "refused:" << why;
        return false;
    };
    if (!connection_)
        return refused("no X display");
    const std::optional<std::uint32_t> evdev = evdevCode(keyCode);
    if (!evdev)
        return refused("no such key");
    const xcb_setup_t *setup = xcb_get_setup(connection_->get());
    const std::uint32_t keycode = *evdev + xcbKeycodeOffset;
    if (keycode < setup->min_keycode || keycode > setup->max_keycode)
        return refused("the key is not on this keyboard");
    const std::uint16_t mask = xModifiers(modifiers);
    // A combination with none of the four modifiers would take the bare key
    // away from every other program.
    if (mask == 0)
        return refused("no modifier");
    // The server would let us grab the same combination twice and report
    // both as taken; it is ours already, so the second one is refused.
    for (const auto &[otherId, other] : registrations_)
        if (other.keycode == keycode && other.modifiers == mask)
            return refused("Orvel holds this combination for another shortcut");

    auto grab = X11KeyGrab::take(connection_->get(), connection_->root(), static_cast<xcb_keycode_t>(keycode), mask,
                                 locks_.combinations());
    // The round trips may have pulled events into xcb's queue, where the
    // socket notifier cannot see them.
    readQueuedEventsSoon();
    if (!grab)
        return refused("the X server says another program holds it (BadAccess)");
    qCDebug(lcHotkeys) << "X11 grab of keycode" << keycode << "mask" << Qt::hex << mask << Qt::dec << "for" << id << "taken";
    registrations_[id] = Registration{static_cast<std::uint8_t>(keycode), mask, std::move(grab)};
    return true;
}

void X11HotkeyRegistrar::unregisterHotkey(std::uint32_t id)
{
    const auto it = registrations_.find(id);
    if (it == registrations_.end())
        return;
    const std::unique_ptr<X11KeyGrab> grab = std::move(it->second.grab);
    registrations_.erase(it);
    readQueuedEventsSoon();
}

void X11HotkeyRegistrar::readQueuedEventsSoon()
{
    if (notifier_)
        QMetaObject::invokeMethod(notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11HotkeyRegistrar::readEvents()
{
    if (!connection_)
        return;
    xcb_connection_t *conn = connection_->get();
    bool keymapChanged = false;
    // The notifier only sees bytes on the socket; xcb may already hold more
    // events in its own queue, so read until it has none.
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(conn)}) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_KEY_PRESS) {
            const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event.get());
            keyPressed(press->detail, press->state);
        } else if (type == XCB_MAPPING_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_mapping_notify_event_t *>(event.get());
            if (notify->request != XCB_MAPPING_POINTER)
                keymapChanged = true;
        } else if (hasXkb_ && type == xkbFirstEvent_) {
            // Every XKB event shares this type; the kind is in the next byte.
            const std::uint8_t kind = reinterpret_cast<const std::uint8_t *>(event.get())[1];
            if (kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY)
                keymapChanged = true;
        }
    }
    // A lost server keeps the socket readable: stop listening instead of
    // spinning. The registrations stay, harmlessly, until unregistered.
    if (xcb_connection_has_error(conn)) {
        notifier_->setEnabled(false);
        return;
    }
    // One change comes as several events; re-grab once for all of them.
    if (keymapChanged)
        regrabAll();
}

void X11HotkeyRegistrar::keyPressed(std::uint8_t keycode, std::uint16_t state)
{
    const std::uint16_t locks = locks_.all();
    std::optional<std::uint32_t> pressed;
    for (const auto &[id, registration] : registrations_) {
        if (!registration.grab || registration.keycode != keycode)
            continue;
        // A lock modifier that is also part of the combination still counts.
        const std::uint16_t ignored = locks & ~registration.modifiers;
        if ((state & coreModifiers & ~ignored) == registration.modifiers) {
            pressed = id;
            break;
        }
    }
    if (!pressed || !pressHandler_)
        return;
    const std::function<void(std::uint32_t)> handler = pressHandler_;
    handler(*pressed);
}

void X11HotkeyRegistrar::regrabAll()
{
    xcb_connection_t *conn = connection_->get();
    locks_ = X11LockModifiers::query(conn);
    const std::vector<std::uint16_t> variants = locks_.combinations();
    // Release everything first: a variant of one registration may be another
    // one's under the new lock modifiers.
    for (auto &[id, registration] : registrations_)
        registration.grab.reset();
    for (auto &[id, registration] : registrations_)
        registration.grab = X11KeyGrab::take(conn, connection_->root(), registration.keycode, registration.modifiers,
                                             variants);
    readQueuedEventsSoon();
}

} // namespace orvel
