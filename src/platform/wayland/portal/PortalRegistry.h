// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QString>

namespace orvel {

// The name desktops know Orvel by: its desktop entry's, without ".desktop".
QString orvelAppId();

// Names the program to the desktop portal on this connection, which must not
// have called the portal yet: the portal ties an application id to a
// connection's first call. From version 1.19 on, a program outside a sandbox
// is otherwise filed under an empty id (Plasma 6 then gives each run's
// shortcuts a new component whose keys collide with the last run's, GNOME 48
// binds none). The portal finds the name by the installed desktop entry;
// without one (a program run from its build folder), or with an older portal,
// the id stays empty and false is returned. Blocks up to `timeoutMs`.
bool registerWithPortal(const QDBusConnection &bus, const QString &appId, int timeoutMs);

} // namespace orvel
