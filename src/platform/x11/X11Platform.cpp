// SPDX-License-Identifier: MIT
#include "X11Platform.h"

#include "platform/freedesktop/DBusNotifier.h"
#include "platform/freedesktop/DesktopOpener.h"
#include "platform/freedesktop/QtLocalKeyMonitor.h"
#include "platform/freedesktop/QtScheduler.h"
#include "platform/freedesktop/QtScreenChanges.h"
#include "platform/freedesktop/XdgAutostartItem.h"
#include "X11Compositor.h"
#include "X11HotkeyRegistrar.h"
#include "X11ScreenSource.h"
#include "X11WindowList.h"
#include "X11Workspace.h"
#include "XcbClipboard.h"
#include "XInputMonitor.h"
#include "XkbKeyLayout.h"
#include "XTestKeystrokeSender.h"

namespace orvel {

X11Platform::X11Platform() = default;
X11Platform::~X11Platform() = default;

ScreenSource &X11Platform::screens() { return lazy<X11ScreenSource>(screensOnce_, screens_); }
KeyLayout &X11Platform::keyLayout() { return lazy<XkbKeyLayout>(layoutOnce_, layout_); }
Scheduler &X11Platform::scheduler() { return lazy<QtScheduler>(schedulerOnce_, scheduler_); }
GlobalInputMonitor &X11Platform::globalInput() { return lazy<XInputMonitor>(inputOnce_, input_); }
LocalKeyMonitor &X11Platform::localKeys() { return lazy<QtLocalKeyMonitor>(localOnce_, local_); }
KeystrokeSender &X11Platform::keystrokes() { return lazy<XTestKeystrokeSender>(keystrokesOnce_, keystrokes_); }
Workspace &X11Platform::workspace() { return lazy<X11Workspace>(workspaceOnce_, workspace_); }
Clipboard &X11Platform::clipboard() { return lazy<XcbClipboard>(clipboardOnce_, clipboard_); }
WindowList &X11Platform::windowList() { return lazy<X11WindowList>(windowListOnce_, windowList_); }
HotkeyRegistrar &X11Platform::hotkeys() { return lazy<X11HotkeyRegistrar>(hotkeysOnce_, hotkeys_); }
ScreenChanges &X11Platform::screenChanges() { return lazy<QtScreenChanges>(screenChangesOnce_, screenChanges_); }
Notifier &X11Platform::notifier() { return lazy<DBusNotifier>(notifierOnce_, notifier_); }
Opener &X11Platform::opener() { return lazy<DesktopOpener>(openerOnce_, opener_); }
LoginItem &X11Platform::loginItem() { return lazy<XdgAutostartItem>(loginItemOnce_, loginItem_); }

QImage X11Platform::screenSnapshot(const QRect &rootRect) { return grabScreenSnapshot(rootRect); }

Capabilities X11Platform::capabilities()
{
    Capabilities c;
    // Both come from the compositing manager, which may have started or
    // stopped since the last call.
    c.liveBehindWindows = c.translucentWindows = compositingManagerRunning();
    return c;
}

} // namespace orvel
