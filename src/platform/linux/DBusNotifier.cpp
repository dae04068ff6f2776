#include "DBusNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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

namespace {

QDBusMessage notificationCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                          QStringLiteral("/org/freedesktop/Notifications"),
                                          QStringLiteral("org.freedesktop.Notifications"), method);
}

void sendNotify(QDBusConnection bus, const QString &desktopId, const QString &title, const QString &body, bool markup)
{
    QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
    notify << QStringLiteral("Orvel") // app_name
           << uint(0)                 // replaces_id: always a new notification
           << desktopId               // app_icon
           << title                   // summary, plain text by definition
           << (markup ? DBusNotifier::escapeBody(body) : body)
           << QStringList() // actions
           << QVariantMap{{QStringLiteral("desktop-entry"), desktopId}}
           << int(-1); // expire_timeout: the server's default
    // Sent without waiting: the reply (an id Orvel never uses, or an error when
    // no server runs) is dropped by the connection, and a server that hangs
    // cannot hold up the caller.
    bus.send(notify);
}

} // namespace

void DBusNotifier::post(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (state_->markup) {
        sendNotify(bus, desktopId_, title, body, *state_->markup);
        return;
    }
    // The first notification waits for the server to say how it reads bodies.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(notificationCall(QStringLiteral("GetCapabilities"))));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [state = state_, desktopId = desktopId_, title, body](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         const QDBusPendingReply<QStringList> reply = *w;
                         if (reply.isError())
                             return; // no server to show it; ask again next time
                         state->markup = reply.value().contains(QStringLiteral("body-markup"));
                         sendNotify(QDBusConnection::sessionBus(), desktopId, title, body, *state->markup);
                     });
}

} // namespace orvel
