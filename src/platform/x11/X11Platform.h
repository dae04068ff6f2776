// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Lazy.h"
#include "platform/Platform.h"

#include <memory>

namespace orvel {

class X11Connection;

// The X11 backend. The display connection is opened on first need, so a
// command that never touches the screen works without one.
class X11Platform final : public Platform {
public:
    X11Platform();
    ~X11Platform() override;
    ScreenSource &screens() override;
    KeyLayout &keyLayout() override;
    Scheduler &scheduler() override;
    GlobalInputMonitor &globalInput() override;
    LocalKeyMonitor &localKeys() override;
    KeystrokeSender &keystrokes() override;
    Workspace &workspace() override;
    Clipboard &clipboard() override;
    WindowList &windowList() override;
    HotkeyRegistrar &hotkeys() override;
    ScreenChanges &screenChanges() override;
    Notifier &notifier() override;
    Opener &opener() override;
    LoginItem &loginItem() override;
    QImage screenSnapshot(const QRect &rootRect) override;
    // Orvel's own windows stay above the others on X11.
    std::unique_ptr<FloatingPanel> makeFloatingPanel() override { return nullptr; }
    std::unique_ptr<ScreenCover> makeScreenCover(const QRect &, ScreenCover::Handlers) override { return nullptr; }
    Capabilities capabilities() override;
    // The backend is X11 throughout, also under Xwayland.
    QByteArray qtPlatformName() const override { return "xcb"; }

private:
    Lazy<ScreenSource> screens_;
    Lazy<KeyLayout> layout_;
    Lazy<Scheduler> scheduler_;
    Lazy<GlobalInputMonitor> input_;
    Lazy<LocalKeyMonitor> local_;
    Lazy<KeystrokeSender> keystrokes_;
    Lazy<Workspace> workspace_;
    Lazy<Clipboard> clipboard_;
    Lazy<WindowList> windowList_;
    Lazy<HotkeyRegistrar> hotkeys_;
    Lazy<ScreenChanges> screenChanges_;
    Lazy<Notifier> notifier_;
    Lazy<Opener> opener_;
    Lazy<LoginItem> loginItem_;
};

} // namespace orvel
