// SPDX-License-Identifier: MIT
#pragma once

#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Shortcut.h"
#include "hotkeys/HotkeyManager.h"
#include "platform/fake/FakePlatform.h"

#include <QList>

#include <memory>

// One in-memory platform for the whole test program (the press handler is
// installed once per registrar), a manager that records the slots it is
// called with, and clean shortcuts in the settings.
class FakeHotkeyFixture {
public:
    using Slot = orvel::HotkeyManager::Slot;
    using Combination = orvel::FakeHotkeyRegistrar::Combination;

    FakeHotkeyFixture()
    {
        auto fake = std::make_unique<orvel::FakePlatform>();
        platform = fake.get();
        orvel::installPlatform(std::move(fake));
    }

    orvel::FakeHotkeyRegistrar &registrar() { return platform->hotkeyRegistrar; }

    orvel::HotkeyManager &makeManager()
    {
        manager = std::make_unique<orvel::HotkeyManager>([this](Slot slot) { presses << slot; });
        return *manager;
    }

    void reset()
    {
        manager.reset();
        presses.clear();
        registrar().taken.clear();
        orvel::SettingsStore::standard().remove(orvel::keys::shortcutInteractive);
        orvel::SettingsStore::standard().remove(orvel::keys::shortcutFullScreen);
    }

    static Combination combination(orvel::Shortcut shortcut) { return {shortcut.keyCode, shortcut.modifiers}; }
    static Combination defaultCombination(Slot slot) { return combination(orvel::defaultShortcut(slot)); }

    orvel::FakePlatform *platform = nullptr;
    std::unique_ptr<orvel::HotkeyManager> manager;
    QList<Slot> presses;
};
