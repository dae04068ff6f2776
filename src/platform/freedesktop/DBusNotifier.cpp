// SPDX-License-Identifier: MIT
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

} // namespace

void DBusNotifier::send(const std::shared_ptr<State> &state, const QString &desktopId, const QString &title,
                        const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage notify = notificationCall(QStringLiteral("Notify"));
    notify << QStringLiteral("Orvel") // app_name
           << state->lastId           // replaces_id: Orvel's previous one, so they do not pile up
           << desktopId               // app_icon
           << title                   // summary, plain text by definition
           << (*state->markup ? escapeBody(body) : body)
           << QStringList() // actions
           << QVariantMap{{QStringLiteral("desktop-entry"), desktopId}}
           << int(-1); // expire_timeout: the server's default
    // Not waited for: a server that hangs cannot hold up the caller. Its
    // answer names the notification the next one replaces.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [state](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            state->lastId = reply.value();
    });
}

void DBusNotifier::post(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (state_->markup) {
        send(state_, desktopId_, title, body);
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
                         send(state, desktopId, title, body);
                     });
}

} // namespace orvel
