#pragma once

#include "Clipboard.h"
#include "HotkeyRegistrar.h"
#include "InputMonitor.h"
#include "KeyLayout.h"
#include "KeystrokeSender.h"
#include "LoginItem.h"
#include "Notifier.h"
#include "Opener.h"
#include "Scheduler.h"
#include "ScreenChanges.h"
#include "ScreenSource.h"
#include "WindowList.h"
#include "Workspace.h"

#include <memory>

namespace orvel {

// The platform services the logic is written against. The real backend talks
// to the X server; the fake one keeps everything in memory for tests.
class Platform {
public:
    virtual ~Platform() = default;
    virtual ScreenSource &screens() = 0;
    virtual KeyLayout &keyLayout() = 0;
    // Main-thread timers.
    virtual Scheduler &scheduler() = 0;
    // The services below need the application object (QGuiApplication) and
    // are first reached from the main thread.
    virtual GlobalInputMonitor &globalInput() = 0;
    virtual LocalKeyMonitor &localKeys() = 0;
    virtual KeystrokeSender &keystrokes() = 0;
    virtual Workspace &workspace() = 0;
    virtual Clipboard &clipboard() = 0;
    virtual WindowList &windowList() = 0;
    virtual HotkeyRegistrar &hotkeys() = 0;
    virtual ScreenChanges &screenChanges() = 0;
    virtual Notifier &notifier() = 0;
    virtual Opener &opener() = 0;
    virtual LoginItem &loginItem() = 0;
};

// The process-wide backend, made by makePlatform() on first use.
Platform &platform();
// Picks the backend: the X11 one, or the in-memory one when ORVEL_PLATFORM=fake.
std::unique_ptr<Platform> makePlatform();
// Replaces the process-wide backend (tests); returns the previous one.
std::unique_ptr<Platform> installPlatform(std::unique_ptr<Platform> platform);

} // namespace orvel
