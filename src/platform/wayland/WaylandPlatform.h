// SPDX-License-Identifier: MIT
#pragma once

#include "../Platform.h"
#include "DesktopRoutes.h"

#include <memory>
#include <mutex>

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
    Capabilities capabilities() override;
    QByteArray qtPlatformName() const override { return "wayland"; }

private:
    DesktopRoutes &routes();
    template <class Base>
    Base &lazy(std::once_flag &once, std::unique_ptr<Base> &slot, const std::function<std::unique_ptr<Base>()> &make)
    {
        std::call_once(once, [&] { slot = make(); });
        return *slot;
    }
    std::once_flag routesOnce_, screensOnce_, layoutOnce_, schedulerOnce_, localOnce_, clipboardOnce_,
        screenChangesOnce_, notifierOnce_, openerOnce_, loginItemOnce_;
    std::unique_ptr<DesktopRoutes> routes_;
    std::unique_ptr<ScreenSource> screens_;
    std::unique_ptr<KeyLayout> layout_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<LocalKeyMonitor> local_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<ScreenChanges> screenChanges_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<Opener> opener_;
    std::unique_ptr<LoginItem> loginItem_;
};

} // namespace orvel
