#include "HotkeyManager.h"

#include "core/Localization.h"
#include "platform/Platform.h"

namespace orvel {

HotkeyManager::HotkeyManager(Handler handler) : HotkeyManager(platform().hotkeys(), std::move(handler)) {}

HotkeyManager::HotkeyManager(HotkeyRegistrar &registrar, Handler handler)
    : registrar_(registrar), handler_(std::move(handler)), self_(std::make_shared<HotkeyManager *>(this))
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
    for (const Slot slot : allSlots) {
        Hotkey::Action action = [weak = std::weak_ptr<HotkeyManager *>(self_), slot] {
            const auto self = weak.lock();
            if (!self)
                return;
            // The handler may destroy the manager, and the handler with it.
            const Handler handler = (**self).handler_;
            if (handler)
                handler(slot);
        };
        if (std::unique_ptr<Hotkey> hotkey = Hotkey::create(registrar_, shortcut(slot), std::move(action)))
            hotkeys_[slot] = std::move(hotkey);
        else
            failed_.insert(slot);
    }
}

QString slotTitle(HotkeyManager::Slot slot)
{
    switch (slot) {
    case HotkeyManager::Slot::interactive:
        return localized(QStringLiteral("Capture interactive"), QStringLiteral("Interactive capture"));
    case HotkeyManager::Slot::fullScreen:
        return localized(QStringLiteral("Écran entier"), QStringLiteral("Full screen"));
    }
    return {};
}

} // namespace orvel
