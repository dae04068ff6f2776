// SPDX-License-Identifier: MIT
#include "XkbKeysymLocator.h"

#include "X11Connection.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace orvel {

void XkbKeysymLocator::ContextFree::operator()(xkb_context *context) const { xkb_context_unref(context); }
void XkbKeysymLocator::KeymapFree::operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
void XkbKeysymLocator::StateFree::operator()(xkb_state *state) const { xkb_state_unref(state); }

XkbKeysymLocator::XkbKeysymLocator(const X11Connection &connection) : connection_(connection)
{
    xcb_connection_t *conn = connection.get();
    if (!xkb_x11_setup_xkb_extension(conn, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    const std::int32_t device = xkb_x11_get_core_keyboard_device_id(conn);
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (device < 0 || !context_)
        return;
    xkb_context_set_log_level(context_.get(), XKB_LOG_LEVEL_CRITICAL);
    keymap_.reset(xkb_x11_keymap_new_from_device(context_.get(), conn, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (keymap_)
        state_.reset(xkb_x11_state_new_from_device(keymap_.get(), conn, device));
}

XkbKeysymLocator::~XkbKeysymLocator() = default;

std::optional<std::uint8_t> XkbKeysymLocator::keycode(std::uint32_t keysym) const
{
    if (std::optional<std::uint8_t> code = fromCurrentGroup(keysym))
        return code;
    return fromCoreMapping(keysym);
}

std::optional<std::uint8_t> XkbKeysymLocator::fromCurrentGroup(std::uint32_t keysym) const
{
    if (!keymap_ || !state_)
        return std::nullopt;
    const xkb_keycode_t first = std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap_.get()), 8);
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap_.get()), 255);
    for (xkb_keycode_t code = first; code <= last; ++code) {
        // The state's effective group, wrapped into the groups this key has.
        const xkb_layout_index_t group = xkb_state_key_get_layout(state_.get(), code);
        if (group == XKB_LAYOUT_INVALID)
            continue;
        const xkb_keysym_t *syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), code, group, 0, &syms);
        if (count == 1 && syms[0] == keysym)
            return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

std::optional<std::uint8_t> XkbKeysymLocator::fromCoreMapping(std::uint32_t keysym) const
{
    xcb_connection_t *conn = connection_.get();
    const xcb_setup_t *setup = xcb_get_setup(conn);
    const std::uint8_t first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        conn, xcb_get_keyboard_mapping(conn, first, static_cast<std::uint8_t>(count)), nullptr));
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return std::nullopt;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKey = mapping->keysyms_per_keycode;
    const int keys = xcb_get_keyboard_mapping_keysyms_length(mapping.get()) / perKey;
    // Unshifted first: a key where the keysym needs Shift would type it only
    // with Shift held.
    for (int column = 0; column < perKey; ++column)
        for (int key = 0; key < keys; ++key)
            if (syms[key * perKey + column] == keysym)
                return static_cast<std::uint8_t>(first + key);
    return std::nullopt;
}

} // namespace orvel
