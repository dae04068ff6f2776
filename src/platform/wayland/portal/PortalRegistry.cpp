// SPDX-License-Identifier: MIT
#include "PortalRegistry.h"

#include <QDBusMessage>
#include <QVariantMap>

namespace orvel {

// Supplies the application id and passes it to the portal in one blocking bus call, whose reply
// type alone decides the result.
QString orvelAppId() { return QStringLiteral("org.orvel.Orvel"); }

bool registerWithPortal(const QDBusConnection &bus, const QString &appId, int timeoutMs)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.host.portal.Registry"), QStringLiteral("Register"));
    message.setArguments({appId, QVariantMap()});
    // An error reply counts as false, and so does running out of time.
    return bus.call(message, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace orvel
