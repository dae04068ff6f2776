// SPDX-License-Identifier: MIT
#include "XkbKeyLayout.h"

#include "X11Connection.h"

// xcb's XKB header names a struct member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace orvel {

namespace {

// Dead keys produce no text of their own, but their key shows the accent.
std::optional<QString> deadKeyText(xkb_keysym_t sym)
{
    switch (sym) {
    case XKB_KEY_dead_grave: return QStringLiteral("`");
    case XKB_KEY_dead_acute: return QStringLiteral("\u00B4");
    case XKB_KEY_dead_circumflex: return QStringLiteral("^");
    case XKB_KEY_dead_tilde: return QStringLiteral("~");
    case XKB_KEY_dead_macron: return QStringLiteral("\u00AF");
    case XKB_KEY_dead_breve: return QStringLiteral("\u02D8");
    case XKB_KEY_dead_abovedot: return QStringLiteral("\u02D9");
    case XKB_KEY_dead_diaeresis: return QStringLiteral("\u00A8");
    case XKB_KEY_dead_abovering: return QStringLiteral("\u02DA");
    case XKB_KEY_dead_doubleacute: return QStringLiteral("\u02DD");
    case XKB_KEY_dead_caron: return QStringLiteral("\u02C7");
    case XKB_KEY_dead_cedilla: return QStringLiteral("\u00B8");
    case XKB_KEY_dead_ogonek: return QStringLiteral("\u02DB");
    default: return std::nullopt;
    }
}

// What the keysym types, if it types something visible.
std::optional<QString> keysymText(xkb_keysym_t sym)
{
    if (auto dead = deadKeyText(sym))
        return dead;
    char utf8[16];
    const int size = xkb_keysym_to_utf8(sym, utf8, sizeof utf8);
    if (size <= 1) // 0: no text; the count includes the terminating NUL
        return std::nullopt;
    const QString text = QString::fromUtf8(utf8, size - 1);
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

bool isKeypadKeysym(xkb_keysym_t sym) { return sym >= XKB_KEY_KP_Space && sym <= XKB_KEY_KP_Equal; }

xkb_context *newQuietContext()
{
    xkb_context *context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (context)
        xkb_context_set_log_level(context, XKB_LOG_LEVEL_CRITICAL);
    return context;
}

constexpr std::uint16_t keymapEvents = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
constexpr std::uint16_t allMapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
    | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
    | XCB_XKB_MAP_PART_KEY_BEHAVIORS | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;

} // namespace

void XkbKeyLayout::ContextFree::operator()(xkb_context *context) const { xkb_context_unref(context); }
void XkbKeyLayout::KeymapFree::operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
void XkbKeyLayout::StateFree::operator()(xkb_state *state) const { xkb_state_unref(state); }

XkbKeyLayout::XkbKeyLayout() : XkbKeyLayout(true) {}

XkbKeyLayout::XkbKeyLayout(bool followsServer) : followsServer_(followsServer) {}

XkbKeyLayout::~XkbKeyLayout() = default;

std::unique_ptr<XkbKeyLayout> XkbKeyLayout::fromNames(const Names &names, std::uint32_t group)
{
    std::unique_ptr<XkbKeyLayout> layout(new XkbKeyLayout(false));
    layout->context_.reset(newQuietContext());
    if (!layout->context_)
        return nullptr;
    auto field = [](const std::string &s) { return s.empty() ? nullptr : s.c_str(); };
    const xkb_rule_names rmlvo{field(names.rules), field(names.model), field(names.layout), field(names.variant),
                               field(names.options)};
    layout->keymap_.reset(xkb_keymap_new_from_names(layout->context_.get(), &rmlvo, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!layout->keymap_)
        return nullptr;
    layout->state_.reset(xkb_state_new(layout->keymap_.get()));
    if (!layout->state_)
        return nullptr;
    xkb_state_update_mask(layout->state_.get(), 0, 0, 0, 0, 0, group);
    return layout;
}

std::optional<QString> XkbKeyLayout::label(std::uint32_t evdevCode)
{
    std::lock_guard lock(mutex_);
    if (followsServer_ && !syncWithServer())
        return std::nullopt;
    return labelFromKeymap(evdevCode);
}

bool XkbKeyLayout::connect()
{
    connection_ = X11Connection::open();
    if (!connection_)
        return false;
    xcb_connection_t *conn = connection_->get();
    if (!xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
        disconnect();
        return false;
    }
    deviceId_ = xkb_x11_get_core_keyboard_device_id(conn);
    context_.reset(newQuietContext());
    if (deviceId_ < 0 || !context_) {
        disconnect();
        return false;
    }
    // Keymap changes arrive as events on this connection; the keymap is fetched
    // again only when one has come.
    const xcb_xkb_select_events_details_t noDetails{};
    const xcb_void_cookie_t selected =
        xcb_xkb_select_events_aux_checked(conn, static_cast<xcb_xkb_device_spec_t>(deviceId_), keymapEvents, 0,
                                          keymapEvents, allMapParts, allMapParts, &noDetails);
    XcbReply<xcb_generic_error_t> error(xcb_request_check(conn, selected));
    if (error) {
        disconnect();
        return false;
    }
    return true;
}

void XkbKeyLayout::disconnect()
{
    state_.reset();
    keymap_.reset();
    context_.reset();
    connection_.reset();
    deviceId_ = -1;
}

bool XkbKeyLayout::loadServerKeymap()
{
    xcb_connection_t *conn = connection_->get();
    keymap_.reset(xkb_x11_keymap_new_from_device(context_.get(), conn, deviceId_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    state_.reset(keymap_ ? xkb_state_new(keymap_.get()) : nullptr);
    return keymap_ && state_;
}

bool XkbKeyLayout::syncWithServer()
{
    if (!connection_ && !connect())
        return false;
    xcb_connection_t *conn = connection_->get();
    // The server answers in order: once the state reply is in, every keymap
    // event sent before it is already in our queue.
    const xcb_xkb_get_state_cookie_t cookie = xcb_xkb_get_state(conn, static_cast<xcb_xkb_device_spec_t>(deviceId_));
    XcbReply<xcb_xkb_get_state_reply_t> current(xcb_xkb_get_state_reply(conn, cookie, nullptr));
    if (!current || xcb_connection_has_error(conn)) {
        // The server went away; try a fresh connection next time.
        disconnect();
        return false;
    }
    bool keymapChanged = false;
    while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_queued_event(conn)})
        keymapChanged = true;
    if ((keymapChanged || !keymap_) && !loadServerKeymap())
        return false;
    xkb_state_update_mask(state_.get(), 0, 0, 0, static_cast<xkb_layout_index_t>(current->baseGroup),
                          static_cast<xkb_layout_index_t>(current->latchedGroup), current->lockedGroup);
    return true;
}

std::optional<QString> XkbKeyLayout::labelFromKeymap(std::uint32_t evdevCode) const
{
    if (!keymap_ || !state_ || evdevCode > 0xFFFF)
        return std::nullopt;
    const xkb_keycode_t keycode = evdevCode + 8;
    if (keycode < xkb_keymap_min_keycode(keymap_.get()) || keycode > xkb_keymap_max_keycode(keymap_.get()))
        return std::nullopt;
    // The state's effective group, wrapped into the groups this key has.
    const xkb_layout_index_t group = xkb_state_key_get_layout(state_.get(), keycode);
    if (group == XKB_LAYOUT_INVALID)
        return std::nullopt;
    const xkb_keysym_t *syms = nullptr;
    if (xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, group, 0, &syms) < 1)
        return std::nullopt;
    if (std::optional<QString> text = keysymText(syms[0]))
        return text;
    // Without Num Lock a keypad key is a cursor key; its name is its digit.
    if (isKeypadKeysym(syms[0]) && xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, group, 1, &syms) >= 1
        && isKeypadKeysym(syms[0]))
        return keysymText(syms[0]);
    return std::nullopt;
}

} // namespace orvel
