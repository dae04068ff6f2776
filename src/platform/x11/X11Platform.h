// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Platform.h"

#include <memory>
#include <mutex>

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
    Capabilities capabilities() override;
    // The backend is X11 throughout, also under Xwayland.
    QByteArray qtPlatformName() const override { return "xcb"; }

private:
    template <class T, class Base>
    Base &lazy(std::once_flag &once, std::unique_ptr<Base> &slot)
    {
        std::call_once(once, [&slot] { slot = std::make_unique<T>(); });
        return *slot;
    }
    std::once_flag screensOnce_, layoutOnce_, schedulerOnce_, inputOnce_, localOnce_, keystrokesOnce_,
        workspaceOnce_, clipboardOnce_, windowListOnce_, hotkeysOnce_,
        screenChangesOnce_, notifierOnce_, openerOnce_, loginItemOnce_;
    std::unique_ptr<ScreenSource> screens_;
    std::unique_ptr<KeyLayout> layout_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<GlobalInputMonitor> input_;
    std::unique_ptr<LocalKeyMonitor> local_;
    std::unique_ptr<KeystrokeSender> keystrokes_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<WindowList> windowList_;
    std::unique_ptr<HotkeyRegistrar> hotkeys_;
    std::unique_ptr<ScreenChanges> screenChanges_;
    std::unique_ptr<Notifier> notifier_;
    std::unique_ptr<Opener> opener_;
    std::unique_ptr<LoginItem> loginItem_;
};

} // namespace orvel
