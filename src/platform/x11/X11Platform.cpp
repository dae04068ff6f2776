// SPDX-License-Identifier: MIT
#include "X11Platform.h"

#include "X11Compositor.h"
#include "X11HotkeyRegistrar.h"
#include "X11ScreenSource.h"
#include "X11WindowList.h"
#include "X11Workspace.h"
#include "XInputMonitor.h"
#include "XTestKeystrokeSender.h"
#include "XcbClipboard.h"
#include "XkbKeyLayout.h"
#include "platform/freedesktop/DBusNotifier.h"
#include "platform/freedesktop/DesktopOpener.h"
#include "platform/freedesktop/QtLocalKeyMonitor.h"
#include "platform/freedesktop/QtScheduler.h"
#include "platform/freedesktop/QtScreenChanges.h"
#include "platform/freedesktop/XdgAutostartItem.h"

namespace orvel {

// Binds each platform service to the class that implements it on X11, some built on X11 itself and
// others on shared freedesktop or Qt code. An accessor names the concrete class to its Lazy member
// and hands back the interface, so callers and the header stay free of the concrete types.
// Snapshots and capabilities keep no state here.
X11Platform::X11Platform() = default;
// Members go in reverse order of declaration: loginItem_ first, screens_ last.
X11Platform::~X11Platform() = default;

ScreenSource &X11Platform::screens() { return screens_.get<X11ScreenSource>(); }
KeyLayout &X11Platform::keyLayout() { return layout_.get<XkbKeyLayout>(); }
Scheduler &X11Platform::scheduler() { return scheduler_.get<QtScheduler>(); }
GlobalInputMonitor &X11Platform::globalInput() { return input_.get<XInputMonitor>(); }
LocalKeyMonitor &X11Platform::localKeys() { return local_.get<QtLocalKeyMonitor>(); }
KeystrokeSender &X11Platform::keystrokes() { return keystrokes_.get<XTestKeystrokeSender>(); }
Workspace &X11Platform::workspace() { return workspace_.get<X11Workspace>(); }
Clipboard &X11Platform::clipboard() { return clipboard_.get<XcbClipboard>(); }
WindowList &X11Platform::windowList() { return windowList_.get<X11WindowList>(); }
// The registrar has to be made on the main thread while the application object exists, which binds
// the first call here.
HotkeyRegistrar &X11Platform::hotkeys() { return hotkeys_.get<X11HotkeyRegistrar>(); }
ScreenChanges &X11Platform::screenChanges() { return screenChanges_.get<QtScreenChanges>(); }
Notifier &X11Platform::notifier() { return notifier_.get<DBusNotifier>(); }
Opener &X11Platform::opener() { return opener_.get<DesktopOpener>(); }
LoginItem &X11Platform::loginItem() { return loginItem_.get<XdgAutostartItem>(); }

QImage X11Platform::screenSnapshot(const QRect &rootRect) { return grabScreenSnapshot(rootRect); }

// Built anew on each call, so a caller that keeps the result may hold an outdated answer. A single
// check feeds both flags, so they always agree within one result.
Capabilities X11Platform::capabilities()
{
    Capabilities c;
    // Both come from the compositing manager, which may have started or
    // stopped since the last call.
    c.liveBehindWindows = c.translucentWindows = compositingManagerRunning();
    return c;
}

} // namespace orvel
