// SPDX-License-Identifier: MIT
#pragma once

#include "platform/InputMonitor.h"

#include <map>
#include <memory>

namespace orvel {

class KWinScript;

// Plasma Wayland lets no client watch clicks in other programs' windows. The
// nearest thing KWin tells a script is that another window became active,
// which a click into it does: left-button monitors fire then (not for a
// click into the window already active, nor for Orvel's own windows). Nor
// are keys told; but a script may take one as a global shortcut: while a key
// monitor lives, Escape is one (taken from the focused window, as the key
// that cancels) and key monitors hear Escape alone. Each script runs while
// at least one monitor of its kind lives.
class KWinActivationWatch final : public GlobalInputMonitor {
public:
    explicit KWinActivationWatch(std::shared_ptr<KWinScript> script);
    ~KWinActivationWatch() override;

    Token addLeftMouseUpMonitor(std::function<void()> handler) override;
    Token addKeyDownMonitor(std::function<void(std::uint32_t keyCode)> handler) override;
    void removeMonitor(Token token) override;

private:
    void activated();
    void escapePressed();

    std::shared_ptr<KWinScript> script_;
    std::uint64_t watch_ = 0;
    std::map<Token, std::function<void()>> handlers_;
    std::uint64_t keyWatch_ = 0;
    std::map<Token, std::function<void(std::uint32_t)>> keyHandlers_;
    Token nextToken_ = 1;
};

} // namespace orvel
