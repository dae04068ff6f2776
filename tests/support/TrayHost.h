// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDBusVariant>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A panel's system tray on a session bus, as far as a program showing its
// icon sees it: the StatusNotifierWatcher with a host registered, which
// takes the items it is given. Desktops run without one in the tests, where
// Orvel would otherwise say there is no tray.
class TrayHost final : public QDBusVirtualObject {
public:
    explicit TrayHost(QDBusConnection bus) : bus_(std::move(bus)) {}
    ~TrayHost() override
    {
        if (registered_) {
            bus_.unregisterObject(path());
            bus_.unregisterService(service());
        }
    }

    bool start()
    {
        // The object comes before the name: a program may call as soon as the name appears on the
        // bus, and must find the object there. This is false when another watcher already holds
        // the name.
        registered_ = bus_.registerVirtualObject(path(), this) && bus_.registerService(service());
        return registered_;
    }
    // The services that registered an item, in order.
    const QStringList &items() const { return items_; }

    QString introspect(const QString &) const override
    {
        // Keep this in step with handleMessage() and properties(): Qt only passes the text on and
        // does not check it against what is answered.
        return QStringLiteral(
            "<interface name=\"org.kde.StatusNotifierWatcher\">"
            "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
            "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
            "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
            "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
            "</interface>");
    }

    // Receives the calls made to the registered path. Returning false leaves the answer to Qt; the
    // other branches send one reply themselves and return whether it could be sent.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Qt's own answer, made from introspect().
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable"))
            return false;
        // Watcher methods are matched by member name alone, so a call that leaves out its
        // interface, as D-Bus allows, is still understood.
        const QString member = message.member();
        if (member == QLatin1String("RegisterStatusNotifierItem")) {
            const QString item = message.arguments().value(0).toString();
            // An item may register by object path or by bus name. Given "/StatusNotifierItem", the
            // sender's own bus name, such as ":1.42", is listed; given
            // "org.kde.StatusNotifierItem-812-1", that name is. Registering twice lists the item
            // twice.
            items_ << (item.startsWith(QLatin1Char('/')) ? message.service() : item);
            return connection.send(message.createReply());
        }
        // A host is acknowledged but not recorded, since properties() reports one as registered in
        // any case.
        if (member == QLatin1String("RegisterStatusNotifierHost"))
            return connection.send(message.createReply());
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
            const QVariantMap all = properties();
            if (member == QLatin1String("GetAll"))
                return connection.send(message.createReply(QVariant(all)));
            if (member == QLatin1String("Get")) {
                // Get carries the interface first and the property name second, hence index 1. An
                // unknown name falls through to the error below.
                const QString name = message.arguments().value(1).toString();
                // The reply to Get must have the D-Bus type "v", which takes the QDBusVariant
                // around the value.
                if (all.contains(name))
                    return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(all.value(name)))));
            }
        }
        // Anything else gets an error at once, so the caller is not left waiting for its timeout.
        return connection.send(message.createErrorReply(QDBusError::UnknownMethod, member));
    }

private:
    static QString service() { return QStringLiteral("org.kde.StatusNotifierWatcher"); }
    static QString path() { return QStringLiteral("/StatusNotifierWatcher"); }
    // Built anew for each request, so the item list is current.
    QVariantMap properties() const
    {
        return {{QStringLiteral("RegisteredStatusNotifierItems"), items_},
                {QStringLiteral("IsStatusNotifierHostRegistered"), true},
                {QStringLiteral("ProtocolVersion"), 0}};
    }

    QDBusConnection bus_;
    QStringList items_;
    // True only once both the object and the name are registered, so the destructor takes back
    // nothing otherwise.
    bool registered_ = false;
};
