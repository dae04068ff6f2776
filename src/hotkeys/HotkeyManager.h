// SPDX-License-Identifier: MIT
#pragma once

#include "Hotkey.h"
#include "core/Shortcut.h"
#include "core/WeakSelf.h"
#include "platform/DesktopKeys.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace orvel {

class HotkeyRegistrar;

// The program's two global shortcuts: registers them from the settings,
// turns a press into the slot that was pressed, and remembers which slots
// could not be registered so the delegate and the settings window can say so.
// One per process, main thread only.
class HotkeyManager {
public:
    using Slot = ShortcutSlot;
    using Handler = std::function<void(Slot)>;
    // Every slot, in the order they are registered.
    static constexpr std::array<Slot, 2> allSlots{Slot::interactive, Slot::fullScreen};

    // Registers through the platform's registrar.
    explicit HotkeyManager(Handler handler);
    HotkeyManager(HotkeyRegistrar &registrar, Handler handler);
    ~HotkeyManager();
    HotkeyManager(const HotkeyManager &) = delete;
    HotkeyManager &operator=(const HotkeyManager &) = delete;

    // Drops every registration first, so both combinations are free again,
    // then registers each slot's stored shortcut (its default when the stored
    // one cannot be decoded). Afterwards failed() holds exactly the slots
    // that something refused; where the registrar binds no keys at all,
    // nothing is refused and desktopKeys() says where the keys are instead.
    void registerAll();
    // Unregisters both slots, e.g. while a shortcut recorder listens, so that
    // pressing a current shortcut there starts no capture. failed() stays as
    // it was; the next registerAll() restores them.
    void clearHotkeys();

    const std::map<Slot, std::unique_ptr<Hotkey>> &hotkeys() const { return hotkeys_; }
    const std::set<Slot> &failed() const { return failed_; }
    // Nothing where Orvel binds its own keys; else where the desktop binds
    // them (HotkeyRegistrar::desktopKeys), as the last registerAll() found.
    const std::optional<DesktopKeys> &desktopKeys() const { return desktopKeys_; }

private:
    HotkeyRegistrar &registrar_;
    const Handler handler_;
    std::map<Slot, std::unique_ptr<Hotkey>> hotkeys_;
    std::set<Slot> failed_;
    std::optional<DesktopKeys> desktopKeys_;
    // Actions hold this weakly and do nothing once the manager is gone.
    WeakSelf<HotkeyManager> self_;
};

// "Interactive capture" / "Full screen", in the user's language.
QString slotTitle(HotkeyManager::Slot slot);

} // namespace orvel
