// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The desktop's notification server on a session bus, as far as a program
// posting notifications sees it, on a connection of its own: what reaches
// it has gone through the bus. Keeps each notification's title and body.
class NotificationServer final : public QDBusVirtualObject {
public:
    using Posted = QList<QPair<QString, QString>>;

    // connectToBus() returns the existing connection when a name is already in use; the object's
    // address in the name keeps two servers alive at once apart.
    explicit NotificationServer(const QString &busAddress)
        : bus_(QDBusConnection::connectToBus(busAddress,
                                             QStringLiteral("orvel-test-notifications-%1").arg(quintptr(this))))
    {
    }
    ~NotificationServer() override
    {
        // The name and path are given back only if start() obtained them all.
        if (registered_) {
            bus_.unregisterObject(path());
            bus_.unregisterService(service());
        }
        // QtDBus holds named connections in a table of its own, so destroying bus_ alone would not
        // close this one.
        QDBusConnection::disconnectFromBus(bus_.name());
    }

    bool start()
    {
        // The object goes up before the name is claimed, so a client that sees the service appear
        // finds something answering at its path. Claiming fails when another program already owns
        // the name.
        registered_ = bus_.isConnected() && bus_.registerVirtualObject(path(), this) && bus_.registerService(service());
        return registered_;
    }
    // Refers to the live list, which grows as the event loop delivers calls: a test must let it
    // run before looking.
    const Posted &posted() const { return posted_; }
    QStringList summaries() const
    {
        QStringList titles;
        for (const auto &n : posted_)
            titles << n.first;
        return titles;
    }
    QStringList bodies() const
    {
        QStringList texts;
        for (const auto &n : posted_)
            texts << n.second;
        return texts;
    }
    // Ids come from the list's size, so they start again at 1 after this.
    void clear() { posted_.clear(); }

    QString introspect(const QString &) const override
    {
        // Describes the interface to callers that ask; handleMessage() alone decides what is
        // answered and does not check calls against it.
        return QStringLiteral(
            "<interface name=\"org.freedesktop.Notifications\">"
            "<method name=\"Notify\"><arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"in\"/>"
            "<arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"as\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/><arg type=\"i\" direction=\"in\"/>"
            "<arg type=\"u\" direction=\"out\"/></method>"
            "<method name=\"CloseNotification\"><arg type=\"u\" direction=\"in\"/></method>"
            "<method name=\"GetCapabilities\"><arg type=\"as\" direction=\"out\"/></method>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // False leaves the call to QtDBus, which answers Introspect with the text from
        // introspect().
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable"))
            return false;
        const QString member = message.member();
        // Arguments 3 and 4 are the title and body. The replaced id, argument 1, is not looked at:
        // an update is appended as one more entry. The reply is the new size, so the third
        // notification gets id 3.
        if (member == QLatin1String("Notify") && message.arguments().size() >= 5) {
            posted_.append({message.arguments().at(3).toString(), message.arguments().at(4).toString()});
            return connection.send(message.createReply(QVariant::fromValue(uint(posted_.size()))));
        }
        // Announces plain bodies only, so a program that asks first learns of no actions or
        // markup.
        if (member == QLatin1String("GetCapabilities"))
            return connection.send(message.createReply(QVariant(QStringList{QStringLiteral("body")})));
        if (member == QLatin1String("CloseNotification"))
            return connection.send(message.createReply());
        // A Notify with fewer than five arguments ends here too, and nothing is recorded.
        return connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
    }

private:
    static QString service() { return QStringLiteral("org.freedesktop.Notifications"); }
    static QString path() { return QStringLiteral("/org/freedesktop/Notifications"); }
    QDBusConnection bus_;
    Posted posted_;
    bool registered_ = false;
};
