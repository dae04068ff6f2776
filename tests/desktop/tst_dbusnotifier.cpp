// SPDX-License-Identifier: MIT
#include "PrivateSessionBus.h"
#include "platform/freedesktop/DBusNotifier.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

#include <cstring>

using namespace orvel;

namespace {

const QString serverName = QStringLiteral("org.freedesktop.Notifications");

struct Notification {
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout;
};

// What a server that shows body markup displays: the text of the body read as
// a markup fragment, or nothing when it is not well formed or carries tags.
std::optional<QString> displayedText(const QString &body)
{
    QXmlStreamReader reader(QStringLiteral("<body>") + body + QStringLiteral("</body>"));
    QString text;
    int elements = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            ++elements;
        else if (reader.isCharacters())
            text += reader.text();
    }
    if (reader.hasError() || elements != 1)
        return std::nullopt;
    return text;
}

} // namespace

// A notification server as desktops run one, on a connection of its own.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<Notification> received;
    QList<uint> closed;
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("body-markup")};

public slots:
    void CloseNotification(uint id) { closed.append(id); }
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        received.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        return uint(received.size());
    }
    QStringList GetCapabilities() { return capabilities; }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("Orvel tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("test notification server");
    }
};

class DBusNotifierTest : public QObject {
    Q_OBJECT

    QDBusConnection serverBus{QString()};
    NotificationServer server;

private slots:
    void initTestCase()
    {
        serverBus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                                  QStringLiteral("notification-server"));
        QVERIFY(serverBus.isConnected());
        QVERIFY(serverBus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                         QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        // Posting is silent whatever happens on the bus.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        server.received.clear();
        server.closed.clear();
        QVERIFY(serverBus.registerService(serverName));
    }

    void cleanup() { serverBus.unregisterService(serverName); }

    void cleanupTestCase() { QDBusConnection::disconnectFromBus(QStringLiteral("notification-server")); }

    // The server gets the texts as Orvel means them, with Orvel's name, icon
    // and desktop entry, under the call signature servers implement.
    void serverShowsTheTextsExactly_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("plain") << QStringLiteral("Capture ready")
                               << QStringLiteral("1800×1125 · 244 KB · Ctrl+V to paste");
        QTest::newRow("ampersand and angle brackets")
            << QStringLiteral("Capture failed") << QStringLiteral("Cannot write “Tom & Jerry <b>1</b>.jpg” > 2 GB");
        QTest::newRow("something that looks escaped already")
            << QStringLiteral("Paste cancelled") << QStringLiteral("a &amp; b &lt;i&gt; &#60;");
        QTest::newRow("quotes and a lone ampersand at the end")
            << QStringLiteral("Launch at login") << QStringLiteral("\"it's\" &");
        QTest::newRow("markup characters in the title")
            << QStringLiteral("Q&A <draft>") << QStringLiteral("body");
        QTest::newRow("empty body") << QStringLiteral("Capture ready") << QString();
    }
    void serverShowsTheTextsExactly()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);

        DBusNotifier().post(title, body);

        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        const Notification &got = server.received.first();
        QCOMPARE(got.appName, QStringLiteral("Orvel"));
        QCOMPARE(got.replacesId, 0u);
        QCOMPARE(got.appIcon, QStringLiteral("org.orvel.Orvel"));
        // The summary is plain text for every server; the body is markup for some.
        QCOMPARE(got.summary, title);
        QCOMPARE(displayedText(got.body), std::optional<QString>(body));
        QVERIFY(got.actions.isEmpty());
        QCOMPARE(got.hints, (QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.orvel.Orvel")}}));
        QCOMPARE(got.expireTimeout, -1);
    }

    // A server that shows bodies as plain text gets them unescaped.
    void plainTextServerGetsTheBodyAsItIs()
    {
        server.capabilities = {QStringLiteral("body")};
        DBusNotifier().post(QStringLiteral("Capture failed"), QStringLiteral("Tom & Jerry <1>.jpg"));
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        server.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
        QCOMPARE(server.received.first().body, QStringLiteral("Tom & Jerry <1>.jpg"));
    }

    // Each post replaces Orvel's previous notification instead of piling up.
    void aPostReplacesThePreviousOne()
    {
        DBusNotifier notifier;
        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("first"));
        QTRY_COMPARE_WITH_TIMEOUT(notifier.replacedId(), 1u, 20000); // the id the server gave it
        notifier.post(QStringLiteral("Paste cancelled"), QStringLiteral("second"));
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 2, 20000);
        QCOMPARE(server.received.at(0).replacesId, 0u);
        QCOMPARE(server.received.at(1).body, QStringLiteral("second"));
        QCOMPARE(server.received.at(1).replacesId, 1u);
    }

    // A withdrawal closes Orvel's last notification, one whose post is still
    // on its way too, and lets the caller go once the server has answered;
    // with nothing to close it lets go at once, and the next post is a new one.
    void withdrawClosesTheLastOne()
    {
        DBusNotifier notifier;
        bool done = false;
        notifier.withdraw([&done] { done = true; });
        QVERIFY(done);

        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("first"));
        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("second"));
        done = false;
        notifier.withdraw([&done] { done = true; });
        QVERIFY(!done);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QCOMPARE(server.received.size(), 2);
        // Sent before either answer, the two did not replace each other.
        QCOMPARE(server.closed, (QList<uint>{1u, 2u}));
        QCOMPARE(notifier.replacedId(), 0u);

        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("third"));
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 3, 20000);
        QCOMPARE(server.received.at(2).replacesId, 0u);
    }

    // A server gone between the post and the withdrawal holds nobody up.
    void withdrawWithoutServerLetsGo()
    {
        DBusNotifier notifier;
        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("shown"));
        QTRY_COMPARE_WITH_TIMEOUT(notifier.replacedId(), 1u, 20000);
        serverBus.unregisterService(serverName);
        bool done = false;
        notifier.withdraw([&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    }

    // With no server, the bus answers the call with an error that nobody
    // waits for: nothing is logged, and a server that appears later gets only
    // what is posted from then on.
    void withoutServerNothingHappens()
    {
        serverBus.unregisterService(serverName);
        DBusNotifier notifier;
        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("lost"));
        // The bus delivers one connection's messages in order, so once this
        // answer is back the first post has found no server; the server may
        // then come back without catching it late.
        QDBusConnection::sessionBus().interface()->isServiceRegistered(serverName);

        QVERIFY(serverBus.registerService(serverName));
        notifier.post(QStringLiteral("Capture ready"), QStringLiteral("shown"));
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, 20000);
        QCOMPARE(server.received.first().body, QStringLiteral("shown"));
    }

    // No bus at all, in a process of its own since a process connects to its
    // session bus once: posting returns, silently.
    void withoutBusPostingReturnsQuietly_data()
    {
        QTest::addColumn<bool>("deadAddress");
        QTest::newRow("an address where no daemon listens") << true;
        QTest::newRow("no address") << false;
    }
    void withoutBusPostingReturnsQuietly()
    {
        QFETCH(bool, deadAddress);
        QProcess child;
        child.setProcessEnvironment(environmentWithoutSessionBus(deadAddress));
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--post-once")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardError(), QByteArray());
        QCOMPARE(child.readAllStandardOutput(), QByteArray("posted\n"));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--post-once") == 0) {
        QCoreApplication app(argc, argv);
        DBusNotifier().post(QStringLiteral("Capture ready"), QStringLiteral("1800×1125 · 244 KB"));
        std::fputs("posted\n", stdout);
        return 0;
    }
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    QCoreApplication app(argc, argv);
    DBusNotifierTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dbusnotifier.moc"
