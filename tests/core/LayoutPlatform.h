// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Platform.h"
#include "platform/fake/FakePlatform.h"

#include <memory>

// The in-memory platform with a key layout of the test's choosing (a real
// xkbcommon keymap, or the fake one).
class LayoutPlatform final : public orvel::Platform {
public:
    // Takes over the only pointer to the layout. It must not be null: keyLayout() dereferences it
    // without a check. A test that wants to keep adjusting its layout needs a raw pointer taken
    // before the move, valid as long as this object lives.
    explicit LayoutPlatform(std::unique_ptr<orvel::KeyLayout> layout) : layout_(std::move(layout)) {}
    orvel::ScreenSource &screens() override { return base_.screens(); }
    // The one accessor that base_ does not answer. The reference stays valid until this object is
    // destroyed, since layout_ is never replaced after construction.
    orvel::KeyLayout &keyLayout() override { return *layout_; }
    orvel::Scheduler &scheduler() override { return base_.scheduler(); }
    orvel::GlobalInputMonitor &globalInput() override { return base_.globalInput(); }
    orvel::LocalKeyMonitor &localKeys() override { return base_.localKeys(); }
    orvel::KeystrokeSender &keystrokes() override { return base_.keystrokes(); }
    orvel::Workspace &workspace() override { return base_.workspace(); }
    orvel::Clipboard &clipboard() override { return base_.clipboard(); }
    orvel::WindowList &windowList() override { return base_.windowList(); }
    orvel::HotkeyRegistrar &hotkeys() override { return base_.hotkeys(); }
    orvel::ScreenChanges &screenChanges() override { return base_.screenChanges(); }
    orvel::Notifier &notifier() override { return base_.notifier(); }
    orvel::Opener &opener() override { return base_.opener(); }
    orvel::LoginItem &loginItem() override { return base_.loginItem(); }
    orvel::Capabilities capabilities() override { return base_.capabilities(); }
    QImage screenSnapshot(const QRect &r) override { return base_.screenSnapshot(r); }
    std::unique_ptr<orvel::FloatingPanel> makeFloatingPanel() override { return base_.makeFloatingPanel(); }
    // The handlers arrive by value and are moved on, so this class keeps no copy of the callbacks.
    std::unique_ptr<orvel::ScreenCover> makeScreenCover(const QRect &r, orvel::ScreenCover::Handlers h) override
    {
        return base_.makeScreenCover(r, std::move(h));
    }
    QByteArray qtPlatformName() const override { return base_.qtPlatformName(); }

private:
    // Held by value, so the fake services come and go with this object. Being declared first, it
    // is destroyed after layout_.
    orvel::FakePlatform base_;
    std::unique_ptr<orvel::KeyLayout> layout_;
};
