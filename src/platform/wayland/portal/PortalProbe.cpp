// SPDX-License-Identifier: MIT
#include "PortalProbe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace orvel {

namespace {

// The translators' context of the portal's name.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(PortalProbe)
};

} // namespace

QString portalServiceName()
{
    //: A service that did not answer; keep the program name in parentheses
    return Texts::tr("the desktop portal (xdg-desktop-portal)");
}

unsigned portalVersion(const QString &interface, bool *answered)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.") + interface << QStringLiteral("version");
    // A portal started on demand answers well within this.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, 3000);
    if (answered) {
        // A portal without the interface says so itself; one that is not
        // there, or hangs, leaves the bus to answer.
        const QString error = reply.errorName();
        *answered = reply.type() == QDBusMessage::ReplyMessage || error == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs")
            || error == QLatin1String("org.freedesktop.DBus.Error.UnknownProperty")
            || error == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface");
    }
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return 0;
    return reply.arguments().first().value<QDBusVariant>().variant().toUInt();
}

} // namespace orvel
