// SPDX-License-Identifier: MIT
#include "LinuxPlatform.h"

#include "../QtScheduler.h"
#include "DBusNotifier.h"
#include "DesktopOpener.h"
#include "XdgAutostartItem.h"
#include "XcbClipboard.h"
#include "QtLocalKeyMonitor.h"
#include "QtScreenChanges.h"
#include "X11Compositor.h"
#include "X11HotkeyRegistrar.h"
#include "X11ScreenSource.h"
#include "X11WindowList.h"
#include "X11Workspace.h"
#include "XInputMonitor.h"
#include "XTestKeystrokeSender.h"
#include "XkbKeyLayout.h"

namespace orvel {

// Binds each platform service to its Linux implementation, mostly X11 and Qt classes with D-Bus
// for notifications. Services are reached through lazy, which gets a flag and a holder for each
// one, whereas snapshots and capabilities go directly to free functions. Construction and
// destruction are defined here, where the included headers make the concrete types complete.
LinuxPlatform::LinuxPlatform() = default;
LinuxPlatform::~LinuxPlatform() = default;

// The type, flag and holder on a line belong together; a new service needs a flag and a holder of
// its own.
ScreenSource &LinuxPlatform::screens() { return lazy<X11ScreenSource>(screensOnce_, screens_); }
KeyLayout &LinuxPlatform::keyLayout() { return lazy<XkbKeyLayout>(layoutOnce_, layout_); }
Scheduler &LinuxPlatform::scheduler() { return lazy<QtScheduler>(schedulerOnce_, scheduler_); }
GlobalInputMonitor &LinuxPlatform::globalInput() { return lazy<XInputMonitor>(inputOnce_, input_); }
LocalKeyMonitor &LinuxPlatform::localKeys() { return lazy<QtLocalKeyMonitor>(localOnce_, local_); }
KeystrokeSender &LinuxPlatform::keystrokes() { return lazy<XTestKeystrokeSender>(keystrokesOnce_, keystrokes_); }
Workspace &LinuxPlatform::workspace() { return lazy<X11Workspace>(workspaceOnce_, workspace_); }
Clipboard &LinuxPlatform::clipboard() { return lazy<XcbClipboard>(clipboardOnce_, clipboard_); }
WindowList &LinuxPlatform::windowList() { return lazy<X11WindowList>(windowListOnce_, windowList_); }
HotkeyRegistrar &LinuxPlatform::hotkeys() { return lazy<X11HotkeyRegistrar>(hotkeysOnce_, hotkeys_); }
ScreenChanges &LinuxPlatform::screenChanges() { return lazy<QtScreenChanges>(screenChangesOnce_, screenChanges_); }
Notifier &LinuxPlatform::notifier() { return lazy<DBusNotifier>(notifierOnce_, notifier_); }
Opener &LinuxPlatform::opener() { return lazy<DesktopOpener>(openerOnce_, opener_); }
LoginItem &LinuxPlatform::loginItem() { return lazy<XdgAutostartItem>(loginItemOnce_, loginItem_); }

// Unlike the services above, this uses no flag or holder and passes the rectangle on unchanged.
QImage LinuxPlatform::screenSnapshot(const QRect &rootRect) { return grabScreenSnapshot(rootRect); }

Capabilities LinuxPlatform::capabilities()
{
    // Filled in anew on each call and returned by value, so a caller that keeps the result must
    // ask again to notice a change.
    Capabilities c;
    // Both come from the compositing manager, which may have started or
    // stopped since the last call.
    c.liveBehindWindows = c.translucentWindows = compositingManagerRunning();
    return c;
}

} // namespace orvel
