// SPDX-License-Identifier: MIT
#pragma once

#include "capture/CaptureResult.h"
#include "hotkeys/HotkeyManager.h"
#include "kit/MenuModel.h"
#include "platform/Capabilities.h"

#include <functional>
#include <optional>
#include <set>

namespace orvel {

// What the status menu's entries do. The delegate supplies the captures and
// the commands; bindSettingActions() supplies the setting choices. A missing
// member leaves its entry without an action.
struct StatusMenuActions {
    std::function<void()> interactiveCapture;
    std::function<void()> fullScreenCapture;
    std::function<void()> recopyLast;
    std::function<void()> revealLast;
    std::function<void()> openFolder;
    std::function<void()> toggleLoginItem;

    std::function<void()> setModeFile;
    std::function<void()> setModeImage;
    std::function<void()> setModePath;
    // Called with the chosen entry's tag.
    std::function<void(int)> setMaxSide;
    std::function<void(int)> setQuality;
    std::function<void(int)> setWaitSeconds;
    std::function<void()> setPasteWaiting;
    std::function<void()> setPasteImmediate;
    std::function<void()> setPasteManual;
    std::function<void()> toggleSound;
};

// What the menu shows besides the settings, which are read from the store at
// the moment of the build.
struct StatusMenuState {
    std::optional<CaptureResult> lastResult;
    // The shortcuts that could not be registered (HotkeyManager::failed()).
    std::set<HotkeyManager::Slot> failedSlots;
    // Where the desktop binds the keys instead (HotkeyManager::desktopKeys()).
    std::optional<DesktopKeys> desktopKeys;
    bool launchesAtLogin = false;
    // What the desktop lets Orvel do: the paste choices it cannot honour are
    // shown disabled, with a note saying why.
    Capabilities can{};
};

// The whole status menu, the kit's block at its end. Nothing is kept between
// builds: every change of a setting, a capture or a shortcut calls for a new one.
MenuModel statusMenuModel(const StatusMenuState &state, const StatusMenuActions &actions);

// A capture entry: the slot's shortcut as its key equivalent when the key has a
// one-character name; otherwise, or when the slot failed, the shortcut is
// written into the title instead, marked " — inactive" if it failed. Where
// the desktop binds the keys (desktopKeys), the title says where and which
// keys, or that none is bound there, and the entry has no key equivalent.
MenuItem captureMenuItem(const QString &title, std::function<void()> action, HotkeyManager::Slot slot,
                         const std::set<HotkeyManager::Slot> &failedSlots,
                         const std::optional<DesktopKeys> &desktopKeys = std::nullopt);
// A read-only explanation in small secondary text.
MenuItem infoMenuItem(const QString &text);

// The setting choices of the menu: each stores its value in the standard
// store, then calls rebuild so the menu shows it.
void setModeFile(const std::function<void()> &rebuild);
void setModeImage(const std::function<void()> &rebuild);
void setModePath(const std::function<void()> &rebuild);
void setMaxSide(int tag, const std::function<void()> &rebuild);
// The tag is the quality in percent.
void setQuality(int tag, const std::function<void()> &rebuild);
void setWaitSeconds(int tag, const std::function<void()> &rebuild);
// Both paste automatically, so they first check that keystrokes may be sent;
// the answer does not change the choice.
void setPasteWaiting(const std::function<void()> &rebuild);
void setPasteImmediate(const std::function<void()> &rebuild);
void setPasteManual(const std::function<void()> &rebuild);
void toggleSound(const std::function<void()> &rebuild);

// Fills the setting members of actions with the functions above.
void bindSettingActions(StatusMenuActions &actions, std::function<void()> rebuild);

} // namespace orvel
