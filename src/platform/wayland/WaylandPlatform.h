// SPDX-License-Identifier: MIT
#pragma once

#include "../Platform.h"
#include "DesktopRoutes.h"
#include "platform/Lazy.h"

#include <memory>

namespace orvel {

// The backend of a Wayland session. What every Wayland desktop does alike
// (outputs, clipboard, notifications, launch at login) is served here; what
// each does its own way comes from the routes of the running desktop.
class WaylandPlatform final : public Platform {
public:
    WaylandPlatform();
    ~WaylandPlatform() override;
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
    // A layer-shell surface where the compositor offers the protocol (KWin,
    // wlroots); none on GNOME.
    std::unique_ptr<FloatingPanel> makeFloatingPanel() override;
    // The same, for the overlay.
    std::unique_ptr<ScreenCover> makeScreenCover(const QRect &rootScreen, ScreenCover::Handlers handlers) override;
    Capabilities capabilities() override;
    QByteArray qtPlatformName() const override { return "wayland"; }

private:
    DesktopRoutes &routes();
    Lazy<DesktopRoutes> routes_;
    Lazy<ScreenSource> screens_;
    Lazy<KeyLayout> layout_;
    Lazy<Scheduler> scheduler_;
    Lazy<LocalKeyMonitor> local_;
    Lazy<Clipboard> clipboard_;
    Lazy<ScreenChanges> screenChanges_;
    Lazy<Notifier> notifier_;
    Lazy<Opener> opener_;
    Lazy<LoginItem> loginItem_;
};

} // namespace orvel
