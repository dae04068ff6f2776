// SPDX-License-Identifier: MIT
#include "HotkeyManager.h"

#include "core/Logging.h"
#include "core/Shortcut.h"
#include "platform/Platform.h"

#include <QCoreApplication>

namespace orvel {

HotkeyManager::HotkeyManager(Handler handler) : HotkeyManager(platform().hotkeys(), std::move(handler)) {}

HotkeyManager::HotkeyManager(HotkeyRegistrar &registrar, Handler handler)
    : registrar_(registrar), handler_(std::move(handler)), self_(this)
{
}

HotkeyManager::~HotkeyManager()
{
    self_.reset();
    clearHotkeys();
}

void HotkeyManager::clearHotkeys()
{
    // Taken out first: the table is already empty while the old hotkeys unregister.
    const std::map<Slot, std::unique_ptr<Hotkey>> old = std::move(hotkeys_);
    hotkeys_.clear();
}

void HotkeyManager::registerAll()
{
    clearHotkeys();
    failed_.clear();
    std::vector<std::pair<Shortcut, Hotkey::Action>> requests;
    for (const Slot slot : allSlots) {
        Hotkey::Action action = self_.weakly([slot](HotkeyManager &manager) {
            // The handler may destroy the manager, and the handler with it.
            const Handler handler = manager.handler_;
            if (handler)
                handler(slot);
        });
        requests.emplace_back(shortcut(slot), std::move(action));
    }
    // Together: a desktop that asks the user asks once for both.
    std::vector<std::unique_ptr<Hotkey>> created = Hotkey::createAll(registrar_, std::move(requests));
    // Asked after the attempt, which is what finds a service silent.
    desktopKeys_ = registrar_.desktopKeys();
    for (std::size_t i = 0; i < allSlots.size(); ++i) {
        const char *outcome = created[i] ? "registered" : desktopKeys_ ? "left to the desktop" : "refused";
        qCDebug(lcHotkeys).noquote() << "shortcut" << slotTitle(allSlots[i]) << displayString(shortcut(allSlots[i]))
                                     << outcome;
        if (created[i])
            hotkeys_[allSlots[i]] = std::move(created[i]);
        else if (!desktopKeys_)
            failed_.insert(allSlots[i]);
    }
}

QString slotTitle(HotkeyManager::Slot slot)
{
    switch (slot) {
    case HotkeyManager::Slot::interactive:
        //: The capture where the user picks a window or drags a rectangle; a menu entry and a settings row
        return QCoreApplication::translate("HotkeyManager", "Interactive capture");
    case HotkeyManager::Slot::fullScreen:
        //: The capture of the whole screen under the pointer; a menu entry and a settings row
        return QCoreApplication::translate("HotkeyManager", "Full screen");
    }
    return {};
}

} // namespace orvel
