// SPDX-License-Identifier: MIT
#pragma once

#include "../HotkeyRegistrar.h"
#include "../WindowList.h"

#include <map>
#include <set>

namespace orvel {

class FakeWindowList final : public WindowList {
public:
    std::optional<std::vector<WindowDescription>> onScreenWindows() override { return entries; }
    std::optional<std::vector<WindowDescription>> entries = std::vector<WindowDescription>{};
};

// Combinations in `taken` are refused, as if another program held them.
class FakeHotkeyRegistrar final : public HotkeyRegistrar {
public:
    struct Combination {
        std::uint32_t keyCode, modifiers;
        auto operator<=>(const Combination &) const = default;
    };
    void setPressHandler(std::function<void(std::uint32_t)> handler) override { handler_ = std::move(handler); }
    bool registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers) override
    {
        const Combination c{keyCode, modifiers};
        if (keysElsewhere || taken.count(c))
            return false;
        for (const auto &[otherId, other] : registered)
            if (other == c)
                return false;
        registered[id] = c;
        return true;
    }
    void unregisterHotkey(std::uint32_t id) override { registered.erase(id); }
    std::optional<DesktopKeys> desktopKeys() override { return keysElsewhere; }

    // A press as the platform would report it: the identifier it was registered under.
    void press(std::uint32_t id)
    {
        if (handler_)
            handler_(id);
    }
    // A press of a combination: nothing unless it is registered.
    void press(Combination c)
    {
        for (const auto &[id, other] : registered)
            if (other == c)
                return press(id);
    }

    std::set<Combination> taken;
    std::map<std::uint32_t, Combination> registered;
    // Set: a desktop where Orvel binds no keys itself, and where they are.
    std::optional<DesktopKeys> keysElsewhere;

private:
    std::function<void(std::uint32_t)> handler_;
};

} // namespace orvel
