// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The menu of a tray item (a StatusNotifierItem's com.canonical.dbusmenu
// object), read and clicked as a panel does.
class TrayMenu {
public:
    // `item`: the item's bus name, as TrayHost lists it.
    TrayMenu(QDBusConnection bus, QString item) : bus_(std::move(bus)), item_(std::move(item)) {}

    // The top-level entries' labels, in order, their mnemonic marks removed;
    // nothing when the item has no menu to read.
    std::optional<QStringList> labels()
    {
        const std::optional<std::vector<Entry>> entries = topLevel();
        // A menu that cannot be read stays distinct from one that was read and has no entries,
        // which gives an empty list.
        if (!entries)
            return std::nullopt;
        QStringList labels;
        for (const Entry &entry : *entries)
            labels << entry.label;
        return labels;
    }

    // Clicks the first top-level entry whose label starts with `label`.
    bool click(const QString &label)
    {
        // Reads the menu again for every click, because the ids from an earlier reading may no
        // longer fit after the program rebuilds its menu.
        const std::optional<std::vector<Entry>> entries = topLevel();
        if (!entries)
            return false;
        for (const Entry &entry : *entries) {
            // A prefix is enough: "Quit" finds "Quit Orvel". With several matches, menu order
            // decides.
            if (!entry.label.startsWith(label))
                continue;
            QDBusMessage event = QDBusMessage::createMethodCall(item_, menuPath_, menuInterface(), QStringLiteral("Event"));
            // Event takes the id, the event's name, a variant of data and a 32-bit time. The cast
            // to uint matters: a 64-bit number would change the call's signature.
            event << entry.id << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(QVariant(0)))
                  << uint(QDateTime::currentSecsSinceEpoch());
            // True means that the menu answered the event, not that the action behind it has
            // finished.
            return bus_.call(event, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage;
        }
        return false;
    }

private:
    // The id is the menu's own number for the entry, which Event needs; the label serves to find
    // it.
    struct Entry {
        int id;
        QString label;
    };
    static QString menuInterface() { return QStringLiteral("com.canonical.dbusmenu"); }

    // Asks the item for its menu's object path once and keeps it. After a failure menuPath_ is
    // still empty, so the next call asks again.
    bool findMenu()
    {
        if (!menuPath_.isEmpty())
            return true;
        QDBusMessage get = QDBusMessage::createMethodCall(item_, QStringLiteral("/StatusNotifierItem"),
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
        const QDBusMessage reply = bus_.call(get, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return false;
        // Two wrappers come off: the variant that Get returns, then the object path inside it. A
        // value of another type ends as an empty path, which counts as no menu.
        menuPath_ = reply.arguments().first().value<QDBusVariant>().variant().value<QDBusObjectPath>().path();
        return !menuPath_.isEmpty();
    }

    std::optional<std::vector<Entry>> topLevel()
    {
        if (!findMenu())
            return std::nullopt;
        // A panel tells the menu it is about to show before reading it.
        QDBusMessage about = QDBusMessage::createMethodCall(item_, menuPath_, menuInterface(), QStringLiteral("AboutToShow"));
        about << 0;
        // The reply is ignored, so a menu that answers with an error is still read below.
        bus_.call(about, QDBus::Block, 10000);
        QDBusMessage layout = QDBusMessage::createMethodCall(item_, menuPath_, menuInterface(), QStringLiteral("GetLayout"));
        // Parent 0 is the root, and depth 1 stops at its direct children, so entries of submenus
        // are not fetched. Only the two named properties are asked for.
        layout << 0 << 1 << QStringList{QStringLiteral("label"), QStringLiteral("type")};
        const QDBusMessage reply = bus_.call(layout, QDBus::Block, 10000);
        // The reply holds a revision number and then the layout, so fewer than two arguments leave
        // nothing to read.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
            return std::nullopt;
        // (ia{sv}av): the root, whose children are variants of the same.
        const QDBusArgument root = reply.arguments().at(1).value<QDBusArgument>();
        int rootId = 0;
        QVariantMap rootProperties;
        root.beginStructure();
        // The root's id and properties are not used, but must be read to bring the argument's
        // cursor to the children.
        root >> rootId >> rootProperties;
        std::vector<Entry> entries;
        root.beginArray();
        while (!root.atEnd()) {
            QDBusVariant child;
            root >> child;
            // Each child has its own argument and cursor, so leaving it early, or skipping it,
            // does not disturb the walk through root.
            const QDBusArgument node = child.variant().value<QDBusArgument>();
            Entry entry{0, {}};
            QVariantMap properties;
            node.beginStructure();
            node >> entry.id >> properties;
            // The child's own children, third in the structure, stay unread.
            node.endStructure();
            // An entry without a type is an ordinary one: the missing value reads as an empty
            // string and the entry is kept.
            if (properties.value(QStringLiteral("type")).toString() == QLatin1String("separator"))
                continue;
            // "_Quit" becomes "Quit", so callers compare with the text a user sees.
            entry.label = properties.value(QStringLiteral("label")).toString().remove(QLatin1Char('_'));
            entries.push_back(entry);
        }
        root.endArray();
        root.endStructure();
        return entries;
    }

    QDBusConnection bus_;
    QString item_;
    QString menuPath_;
};
