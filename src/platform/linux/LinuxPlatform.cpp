#include "LinuxPlatform.h"

#include "../QtScheduler.h"
#include "QtClipboard.h"
#include "QtLocalKeyMonitor.h"
#include "X11ScreenSource.h"
#include "X11Workspace.h"
#include "XInputMonitor.h"
#include "XTestKeystrokeSender.h"
#include "XkbKeyLayout.h"

namespace orvel {

LinuxPlatform::LinuxPlatform() = default;
LinuxPlatform::~LinuxPlatform() = default;

ScreenSource &LinuxPlatform::screens() { return lazy<X11ScreenSource>(screensOnce_, screens_); }
KeyLayout &LinuxPlatform::keyLayout() { return lazy<XkbKeyLayout>(layoutOnce_, layout_); }
Scheduler &LinuxPlatform::scheduler() { return lazy<QtScheduler>(schedulerOnce_, scheduler_); }
GlobalInputMonitor &LinuxPlatform::globalInput() { return lazy<XInputMonitor>(inputOnce_, input_); }
LocalKeyMonitor &LinuxPlatform::localKeys() { return lazy<QtLocalKeyMonitor>(localOnce_, local_); }
KeystrokeSender &LinuxPlatform::keystrokes() { return lazy<XTestKeystrokeSender>(keystrokesOnce_, keystrokes_); }
Workspace &LinuxPlatform::workspace() { return lazy<X11Workspace>(workspaceOnce_, workspace_); }
Clipboard &LinuxPlatform::clipboard() { return lazy<QtClipboard>(clipboardOnce_, clipboard_); }

} // namespace orvel
