// SPDX-License-Identifier: MIT
#include "Hotkey.h"

#include "platform/HotkeyRegistrar.h"

#include <map>

namespace orvel {

namespace {

std::uint32_t counter = 1;
// Exactly the identifiers of the live Hotkey objects.
std::map<std::uint32_t, Hotkey::Action> hotkeyHandlers;
// Tests swap in other registrars; each gets the handler once.
HotkeyRegistrar *handlerInstalledOn = nullptr;

void dispatchPress(std::uint32_t id)
{
    const auto it = hotkeyHandlers.find(id);
    // A registration dropped just before its press arrived: swallow it.
    if (it == hotkeyHandlers.end())
        return;
    // The action may drop its own registration (a new registerAll()), which
    // would destroy it mid-call; run a copy.
    const Hotkey::Action action = it->second;
    if (action)
        action();
}

} // namespace

std::uint32_t nextHotkeyID() { return counter; }

std::vector<std::unique_ptr<Hotkey>> Hotkey::createAll(HotkeyRegistrar &registrar,
                                                       std::vector<std::pair<Shortcut, Action>> requests)
{
    if (handlerInstalledOn != &registrar) {
        handlerInstalledOn = &registrar;
        registrar.setPressHandler(dispatchPress);
    }
    std::vector<HotkeyRegistrar::Request> asked;
    for (const auto &[shortcut, action] : requests)
        asked.push_back({counter++, shortcut.keyCode, shortcut.modifiers});
    const std::vector<bool> registered = registrar.registerHotkeys(asked);
    std::vector<std::unique_ptr<Hotkey>> hotkeys(requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (i >= registered.size() || !registered[i])
            continue;
        hotkeyHandlers[asked[i].id] = std::move(requests[i].second);
        hotkeys[i].reset(new Hotkey(registrar, asked[i].id));
    }
    return hotkeys;
}

Hotkey::~Hotkey()
{
    registrar_.unregisterHotkey(id_);
    hotkeyHandlers.erase(id_);
}

} // namespace orvel
