// SPDX-License-Identifier: MIT
#include "DBusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <algorithm>
#include <utility>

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

// How long a withdrawal waits for the server (a server started on demand
// answers its first post later): long enough for a busy one, short enough
// that a capture waiting on it is not held up by one that hangs.
constexpr int withdrawMs = 1000;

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
        if (!reply.isError()) {
            state->lastId = reply.value();
            if (std::find(state->shown.begin(), state->shown.end(), state->lastId) == state->shown.end())
                state->shown.push_back(state->lastId);
        }
        posted(state);
    });
}

void DBusNotifier::posted(const std::shared_ptr<State> &state)
{
    if (--state->inFlight > 0)
        return;
    for (const std::function<void()> &next : std::exchange(state->afterPosts, {}))
        next();
}

void DBusNotifier::close(const std::shared_ptr<State> &state, std::function<void()> then)
{
    state->lastId = 0;
    const std::vector<uint> ids = std::exchange(state->shown, {});
    if (ids.empty()) {
        then();
        return;
    }
    // Posts that crossed each other each made one (none replaced the
    // other); the server answers in order, so the last answer covers all.
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        QDBusMessage message = notificationCall(QStringLiteral("CloseNotification"));
        message << ids[i];
        bus.send(message);
    }
    QDBusMessage message = notificationCall(QStringLiteral("CloseNotification"));
    message << ids.back();
    // The server's answer comes once it has taken the notification down;
    // one that has already let it go answers all the same.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, withdrawMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [then = std::move(then)](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         then();
                     });
}

void DBusNotifier::withdraw(std::function<void()> then)
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        then();
        return;
    }
    if (state_->inFlight == 0) {
        close(state_, std::move(then));
        return;
    }
    // Whichever comes first, the posts' answers or the end of the wait.
    auto once = std::make_shared<std::function<void()>>(std::move(then));
    const auto run = [once] {
        if (*once)
            std::exchange(*once, {})();
    };
    state_->afterPosts.push_back([state = state_, run] { close(state, run); });
    QTimer::singleShot(withdrawMs, QCoreApplication::instance(), run);
}

void DBusNotifier::post(const QString &title, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    ++state_->inFlight;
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
                         if (reply.isError()) {
                             posted(state); // no server to show it; ask again next time
                             return;
                         }
                         state->markup = reply.value().contains(QStringLiteral("body-markup"));
                         send(state, desktopId, title, body);
                     });
}

} // namespace orvel
