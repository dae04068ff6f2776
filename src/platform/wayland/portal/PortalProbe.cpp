// SPDX-License-Identifier: MIT
#include "PortalProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace orvel {

unsigned portalVersion(const QString &interface)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.") + interface << QStringLiteral("version");
    // A portal started on demand answers well within this.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 3000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt();
}

} // namespace orvel
