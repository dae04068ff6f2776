// SPDX-License-Identifier: MIT
#pragma once

#include "Capabilities.h"
#include "Clipboard.h"
#include "FloatingPanel.h"
#include "HotkeyRegistrar.h"
#include "InputMonitor.h"
#include "KeyLayout.h"
#include "KeystrokeSender.h"
#include "LoginItem.h"
#include "Notifier.h"
#include "Opener.h"
#include "PlatformKind.h"
#include "Scheduler.h"
#include "ScreenChanges.h"
#include "ScreenCover.h"
#include "ScreenSource.h"
#include "WindowList.h"
#include "Workspace.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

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
    // What is on screen now in a rectangle of root pixels, for windows that
    // must look translucent where nothing shows through them; a null image
    // when the desktop gives none.
    virtual QImage screenSnapshot(const QRect &rootRect) = 0;
    // A new panel kept above every window, where the desktop offers one of
    // its own kind; null where it does not (Orvel's windows then stay on top
    // by themselves, or not at all: see Capabilities::countdownOnTop).
    virtual std::unique_ptr<FloatingPanel> makeFloatingPanel() = 0;
    // A cover of the screen at `rootScreen`, where the desktop offers one of
    // its own kind; null where it does not (Orvel's own full-screen windows
    // then do).
    virtual std::unique_ptr<ScreenCover> makeScreenCover(const QRect &rootScreen, ScreenCover::Handlers handlers) = 0;
    // What this desktop lets Orvel do, as it stands now.
    virtual Capabilities capabilities() = 0;
    // The name of the Qt platform plugin Orvel's windows must use here.
    virtual QByteArray qtPlatformName() const = 0;
};

// The process-wide backend, made by makePlatform() on first use.
Platform &platform();
// Why the backend of this environment cannot reach its desktop, as a
// message for the user; empty when it can. Asked before any window exists.
QString desktopProblem();
// Makes the backend platformKind() names.
std::unique_ptr<Platform> makePlatform();
// Replaces the process-wide backend (tests); returns the previous one.
std::unique_ptr<Platform> installPlatform(std::unique_ptr<Platform> platform);

} // namespace orvel
