// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace orvel {

class X11Connection;

// Which key types a given keysym right now: the server's keymap and group as
// they are when this is made, no modifiers held. Keysyms the current group
// lacks are looked up in the core keyboard mapping.
class XkbKeysymLocator {
public:
    explicit XkbKeysymLocator(const X11Connection &connection);
    ~XkbKeysymLocator();
    XkbKeysymLocator(const XkbKeysymLocator &) = delete;
    XkbKeysymLocator &operator=(const XkbKeysymLocator &) = delete;

    // The lowest X keycode whose first level yields the keysym.
    std::optional<std::uint8_t> keycode(std::uint32_t keysym) const;

private:
    struct ContextFree {
        void operator()(xkb_context *context) const;
    };
    struct KeymapFree {
        void operator()(xkb_keymap *keymap) const;
    };
    struct StateFree {
        void operator()(xkb_state *state) const;
    };

    std::optional<std::uint8_t> fromCurrentGroup(std::uint32_t keysym) const;
    std::optional<std::uint8_t> fromCoreMapping(std::uint32_t keysym) const;

    const X11Connection &connection_;
    std::unique_ptr<xkb_context, ContextFree> context_;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap_;
    std::unique_ptr<xkb_state, StateFree> state_;
};

} // namespace orvel
