// SPDX-License-Identifier: MIT
#include "QelMenuTarget.h"

#include "QelAboutView.h"
#include "QelKit.h"

#include <QCoreApplication>
#include <QThread>

namespace orvel {

// Forwards the kit's menu entries to the about panel, the settings hook or the service set in
// kitServices() at that moment.
QelMenuTarget &QelMenuTarget::shared()
{
    static QelMenuTarget target;
    return target;
}

void QelMenuTarget::about() { showAboutPanel(); }

void QelMenuTarget::updates()
{
    QCoreApplication *app = QCoreApplication::instance();
    // A blocking queued call to the current thread would deadlock, so that case calls directly, as
    // does one without an application object.
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [] { kitServices().checkForUpdates(); }, Qt::BlockingQueuedConnection);
        return;
    }
    kitServices().checkForUpdates();
}

void QelMenuTarget::settings() { runKitSettingsHook(); }

void QelMenuTarget::quit() { kitServices().quit(); }

} // namespace orvel
