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
// click into the window already active, nor for Orvel's own windows). Key
// monitors are refused. The script runs while at least one monitor lives.
class KWinActivationWatch final : public GlobalInputMonitor {
public:
    explicit KWinActivationWatch(std::shared_ptr<KWinScript> script);
    ~KWinActivationWatch() override;

    Token addLeftMouseUpMonitor(std::function<void()> handler) override;
    // Always 0: nothing tells a client about keys going to other programs.
    Token addKeyDownMonitor(std::function<void(std::uint32_t keyCode)> handler) override;
    void removeMonitor(Token token) override;

private:
    void activated();

    std::shared_ptr<KWinScript> script_;
    std::uint64_t watch_ = 0;
    std::map<Token, std::function<void()>> handlers_;
    Token nextToken_ = 1;
};

} // namespace orvel
