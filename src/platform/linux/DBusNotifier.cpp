#include "DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace orvel {

DBusNotifier::DBusNotifier(QString desktopId) : desktopId_(std::move(desktopId)) {}

QString DBusNotifier::escapeBody(const QString &body)
{
    QString escaped;
    escaped.reserve(body.size());
    for (const QChar c : body) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void DBusNotifier::post(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Orvel") // app_name
           << uint(0)                 // replaces_id: always a new notification
           << desktopId_              // app_icon
           << title                   // summary, plain text by definition
           << escapeBody(body)        // body
           << QStringList()           // actions
           << QVariantMap{{QStringLiteral("desktop-entry"), desktopId_}}
           << int(-1); // expire_timeout: the server's default
    // Sent without waiting: the reply (an id Orvel never uses, or an error when
    // no server runs) is dropped by the connection, and a server that hangs
    // cannot hold up the caller.
    bus.send(notify);
}

} // namespace orvel
