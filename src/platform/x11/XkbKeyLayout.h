// SPDX-License-Identifier: MIT
#pragma once

#include "platform/KeyLayout.h"

#include <memory>
#include <mutex>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace orvel {

class X11Connection;

// Key names from xkbcommon for the X server's current layout and group, with
// no modifiers held. The server's keymap is fetched over a connection of our
// own, opened on first use; keymap changes (setxkbmap, a layout switcher) are
// noticed at the next call. Safe to call from any thread.
class XkbKeyLayout final : public KeyLayout {
public:
    // Rules, model, layout, variant and options as setxkbmap takes them; empty
    // fields take xkbcommon's defaults.
    struct Names {
        std::string rules;
        std::string model;
        std::string layout;
        std::string variant;
        std::string options;
    };

    // Follows the server named by $DISPLAY.
    XkbKeyLayout();
    ~XkbKeyLayout() override;
    XkbKeyLayout(const XkbKeyLayout &) = delete;
    XkbKeyLayout &operator=(const XkbKeyLayout &) = delete;

    // A fixed keymap compiled from names, without any server; `group` picks
    // the layout of a multi-layout keymap. Nothing when it does not compile.
    static std::unique_ptr<XkbKeyLayout> fromNames(const Names &names, std::uint32_t group = 0);

    std::optional<QString> label(std::uint32_t evdevCode) override;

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

    explicit XkbKeyLayout(bool followsServer);
    // Brings keymap and group up to date with the server. Caller holds mutex_.
    bool syncWithServer();
    bool connect();
    void disconnect();
    bool loadServerKeymap();
    std::optional<QString> labelFromKeymap(std::uint32_t evdevCode) const;

    const bool followsServer_;
    std::mutex mutex_;
    std::unique_ptr<X11Connection> connection_;
    std::int32_t deviceId_ = -1;
    std::unique_ptr<xkb_context, ContextFree> context_;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap_;
    std::unique_ptr<xkb_state, StateFree> state_;
};

} // namespace orvel
