// SPDX-License-Identifier: MIT
#pragma once

#include "DesktopKeys.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace orvel {

// System-wide key combinations. A registration names a stored virtual key
// code and Carbon modifier bits (the shortcut model's form) and an identifier
// chosen by the caller; presses arrive on the main thread as that identifier.
class HotkeyRegistrar {
public:
    struct Request {
        std::uint32_t id;
        std::uint32_t keyCode;
        std::uint32_t modifiers;
    };

    virtual ~HotkeyRegistrar() = default;
    // Called on the main thread for every press of a registered combination.
    virtual void setPressHandler(std::function<void(std::uint32_t id)> handler) = 0;
    // False when the combination is taken by another program or refused.
    virtual bool registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) = 0;
    // Several at once, in order; whether each one is registered. A desktop
    // that asks the user before binding keys, and forgets the keys it was not
    // asked for again, must see them all in one go.
    virtual std::vector<bool> registerHotkeys(const std::vector<Request> &requests)
    {
        std::vector<bool> registered;
        for (const Request &request : requests)
            registered.push_back(registerHotkey(request.id, request.keyCode, request.modifiers));
        return registered;
    }
    virtual void unregisterHotkey(std::uint32_t id) = 0;
    // Nothing where Orvel's keys are bound by the registrar, so that a
    // combination not registered was refused. Otherwise the registrar binds
    // no keys (the desktop lets no program, or its service did not answer)
    // and says where the keys are instead; asked after a registration
    // attempt, which is what finds a service silent.
    virtual std::optional<DesktopKeys> desktopKeys() { return std::nullopt; }
};

} // namespace orvel
