// SPDX-License-Identifier: MIT
// Paste keystrokes through the desktop portal on KWin, into a native Wayland
// text field, with the clipboard set through data-control as the path mode
// sets it. This process has no window and no keyboard focus.
#include "PasteTargetProcess.h"
#include "WaylandSession.h"
#include "platform/wayland/DataControlClipboard.h"
#include "platform/wayland/portal/PortalKeystrokeSender.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include <csignal>
#include <memory>

using orvel::DataControlClipboard;
using orvel::PasteKey;
using orvel::PortalKeystrokeSender;

namespace {

const QString path = QStringLiteral("/home/ana/Pictures/Orvel/orvel-20261216-101500.jpg ");

// A native Wayland window: the field is reached through the compositor, not Xwayland.
bool startNativeTarget(PasteTargetProcess &target)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    const bool started = target.start(100, 100, 500, 60);
    qputenv("QT_QPA_PLATFORM", platform);
    return started && QTest::qWaitFor([&] { return target.said("focus"); }, 20000);
}

} // namespace

class WaylandPortalKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<WaylandSession> session;
    std::unique_ptr<DataControlClipboard> clipboard;

    void setPath()
    {
        const QByteArray utf8 = path.toUtf8();
        clipboard->setFormats({{"text/plain;charset=utf-8", utf8}, {"text/plain", utf8}});
    }

private slots:
    void initTestCase()
    {
        session = std::make_unique<WaylandSession>(WaylandSession::Options{});
        QVERIFY2(session->ok(), qPrintable(session->error()));
        clipboard = std::make_unique<DataControlClipboard>();
    }
    void cleanupTestCase()
    {
        clipboard.reset();
        session.reset();
    }

    // Each paste keystroke a Qt field takes, typed by evdev code.
    void pastesIntoNativeField_data()
    {
        QTest::addColumn<PasteKey>("key");
        QTest::newRow("Ctrl+V") << PasteKey::controlV;
        QTest::newRow("Shift+Insert") << PasteKey::shiftInsert;
    }
    void pastesIntoNativeField()
    {
        QFETCH(PasteKey, key);
        PortalKeystrokeSender keys([] { return QStringList{QStringLiteral("from the lead")}; });
        QCOMPARE(keys.focusedProgramNames(), QStringList{QStringLiteral("from the lead")});
        // Opened at construction, without a dialog for a program outside a sandbox.
        QTRY_VERIFY_WITH_TIMEOUT(keys.mayControlComputer(), 30000);
        setPath();
        PasteTargetProcess target;
        QVERIFY(startNativeTarget(target));

        QVERIFY(keys.sendPaste(key));
        QTRY_VERIFY_WITH_TIMEOUT(target.said("text " + path.toUtf8() + "|"), 15000);
    }

    // The portal restarts: the session it kept is gone, and a new one is
    // opened for the next paste.
    void portalRestartOpensANewSession()
    {
        PortalKeystrokeSender keys({});
        QTRY_VERIFY_WITH_TIMEOUT(keys.mayControlComputer(), 30000);
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const uint portal = bus->servicePid(QStringLiteral("org.freedesktop.portal.Desktop"));
        QVERIFY(portal > 0);
        QCOMPARE(::kill(pid_t(portal), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!keys.mayControlComputer(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(keys.mayControlComputer(), 30000);
        QVERIFY(bus->servicePid(QStringLiteral("org.freedesktop.portal.Desktop")).value() != portal);

        setPath();
        PasteTargetProcess target;
        QVERIFY(startNativeTarget(target));
        QVERIFY(keys.sendPaste(PasteKey::controlV));
        QTRY_VERIFY_WITH_TIMEOUT(target.said("text " + path.toUtf8() + "|"), 15000);
    }
};

QTEST_GUILESS_MAIN(WaylandPortalKeysTest)
#include "tst_wayland_portal_keys.moc"
