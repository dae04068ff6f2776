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

std::unique_ptr<Hotkey> Hotkey::create(HotkeyRegistrar &registrar, Shortcut shortcut, Action action)
{
    const std::uint32_t id = counter++;
    if (handlerInstalledOn != &registrar) {
        handlerInstalledOn = &registrar;
        registrar.setPressHandler(dispatchPress);
    }
    if (!registrar.registerHotkey(id, shortcut.keyCode, shortcut.modifiers))
        return nullptr;
    hotkeyHandlers[id] = std::move(action);
    return std::unique_ptr<Hotkey>(new Hotkey(registrar, id));
}

Hotkey::~Hotkey()
{
    registrar_.unregisterHotkey(id_);
    hotkeyHandlers.erase(id_);
}

} // namespace orvel
