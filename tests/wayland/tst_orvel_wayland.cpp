// SPDX-License-Identifier: MIT
// Orvel started as a user would in a Wayland session, each desktop headless
// and of the test's own; everything it does is seen from outside, through
// native Wayland programs.
#include "FakeKeys.h"
#include "GnomeUser.h"
#include "NotificationServer.h"
#include "OrvelLog.h"
#include "OrvelRun.h"
#include "PasteTargetProcess.h"
#include "PrivateSessionBus.h"
#include "StandInCaptureTool.h"
#include "TrayHost.h"
#include "TrayMenu.h"
#include "WaylandSession.h"
#include "platform/wayland/wlroots/VirtualKeyboard.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input-event-codes.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>
#include <optional>

namespace {

QString bin(const QString &name) { return OrvelRun::bin(name); }

// Orvel's desktop entry as installed: the portals know a program by it.
QMap<QString, QString> installedEntry()
{
    return {{QStringLiteral("org.orvel.Orvel.desktop"),
             QStringLiteral("[Desktop Entry]\nType=Application\nName=Orvel\nExec=%1\n").arg(bin(QStringLiteral("orvel")))}};
}

// What a native Wayland client reads from the clipboard.
QByteArray wlPaste(const QString &type)
{
    QProcess p;
    p.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"), type});
    if (!p.waitForFinished(10000))
        return {};
    return p.readAllStandardOutput();
}

// The desktop portal's name held by the test: either a front end that has
// lost its backend (it answers, without the interfaces the backend brings),
// or one that hangs and answers nothing.
class BrokenPortal final : public QDBusVirtualObject {
public:
    explicit BrokenPortal(bool hangs) : hangs_(hangs) {}
    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (hangs_)
            return true; // taken, never answered
        return connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                        QStringLiteral("No such interface")));
    }

private:
    bool hangs_;
};

// The smallest rectangle holding every pixel of `picture` far from `colour`;
// empty when there is none.
QRect foreignArea(const QImage &picture, const QColor &colour)
{
    QRect area;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue()) > 40)
                area |= QRect(x, y, 1, 1);
        }
    return area;
}

} // namespace

class OrvelOnWaylandTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "wayland"); } // the test's own windows are native
    void cleanup() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // A start as a user makes it, with a tray on the panel and Orvel's log
    // asked for: the log names the desktop's routes, and every line Orvel
    // prints comes from its own log, none from Qt or the desktop; without the
    // rules the start is silent. The overlay is part of it: Qt once warned at
    // each of its grabs.
    void startIsQuietAndTheLogNamesTheRoutes_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QByteArray>("route");
        QTest::newRow("KWin") << int(WaylandSession::Desktop::kwin) << QByteArray("desktop routes: KWin");
        QTest::newRow("sway") << int(WaylandSession::Desktop::sway) << QByteArray("desktop routes: sway");
        QTest::newRow("GNOME") << int(WaylandSession::Desktop::gnome) << QByteArray("desktop routes: the portals");
    }
    void startIsQuietAndTheLogNamesTheRoutes()
    {
        QFETCH(int, desktop);
        QFETCH(QByteArray, route);
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop(desktop);
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        // A bare sway brings no session bus; its users' sessions have one.
        QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        std::unique_ptr<PrivateSessionBus> ownBus;
        if (address.isEmpty()) {
            ownBus = std::make_unique<PrivateSessionBus>();
            QVERIFY(ownBus->ok());
            address = QString::fromUtf8(ownBus->address());
        }
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("tray host %1").arg(desktop));
        QVERIFY(bus.isConnected());
        auto tray = std::make_unique<TrayHost>(bus);
        QVERIFY(tray->start());

        // Nothing to paste into: GNOME would ask for the keyboard at start.
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        orvel.extra = orvelLogEnvironment();
        orvel.extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        // sway runs as another user when the test runs as root: Orvel, run as
        // root, gets a runtime folder of its own (Qt warns of one it does not
        // own) and the compositor's socket by its full path.
        QTemporaryDir runtime;
        const QString sessionRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (QFileInfo(sessionRuntime).ownerId() != geteuid()) {
            QVERIFY(runtime.isValid());
            QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            orvel.extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            orvel.extra.insert(QStringLiteral("WAYLAND_DISPLAY"),
                               QDir(sessionRuntime).filePath(qEnvironmentVariable("WAYLAND_DISPLAY")));
        }
        QVERIFY(orvel.start());
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel.platform: backend: wayland"), orvel.said().constData(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains(route), orvel.said().constData(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(!tray->items().isEmpty(), orvel.said().constData(), 20000); // its icon is up
        const std::unique_ptr<QProcess> asking = orvel.begin({QStringLiteral("capture-interactive")});
        QVERIFY(asking->waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel.capture: overlay: open"), orvel.said().constData(), 20000);
        const QByteArray said = orvel.said();
        orvel.stop();
        QVERIFY(asking->waitForFinished(10000)); // no answer now: its Orvel is gone
        QVERIFY2(foreignLines(said).isEmpty(), said.constData());

        // With the tray and without the rules: nothing at all.
        OrvelRun quiet;
        quiet.extra = orvel.extra;
        for (const QString &name : orvelLogEnvironment().keys())
            quiet.extra.remove(name);
        QVERIFY(quiet.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        const qsizetype iconsBefore = tray->items().size();
        QVERIFY(quiet.start());
        QTRY_VERIFY_WITH_TIMEOUT(tray->items().size() > iconsBefore, 20000); // its icon is up
        quiet.stop();
        QCOMPARE(quiet.said(), QByteArray());

        // Without a tray and without the rules: Orvel's own note, and
        // nothing before it (Qt once warned as the icon was shown).
        tray.reset();
        OrvelRun bare;
        bare.extra = orvel.extra;
        for (const QString &name : orvelLogEnvironment().keys())
            bare.extra.remove(name);
        QVERIFY(bare.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        QVERIFY(bare.start());
        QTRY_VERIFY2_WITH_TIMEOUT(bare.said().contains("run `orvel settings`"), bare.said().constData(), 20000);
        QVERIFY2(bare.said().startsWith("orvel: no system tray"), bare.said().constData());
        bus.disconnectFromBus(bus.name());
    }

    // sway binds no shortcut for programs: the user's bindsym runs
    // `orvel capture-screen` at a real key press (a virtual keyboard's), and
    // the running Orvel carries it out; the path is typed into the focused
    // native field through the virtual keyboard.
    void swayCommandCapturesAndPastesIntoANativeField()
    {
        // sway runs as the user orvel-test when the test runs as root, and
        // so does the binding's command: Orvel too, or the command could not
        // reach it.
        const bool root = geteuid() == 0;
        OrvelRun orvel;
        if (root)
            QVERIFY(orvel.copyPrograms());
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        options.swayConfig = {QStringLiteral("bindsym Ctrl+Mod1+Mod4+5 exec ") + orvel.shellCommand(QStringLiteral("capture-screen"))};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        if (root)
            QVERIFY(orvel.runAs("orvel-test"));
        QVERIFY(orvel.set(QStringLiteral("pasteMode"), QStringLiteral("path")));
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("immediate")));
        PasteTargetProcess target;
        QVERIFY(target.start(0, 0, 600, 200));
        QVERIFY(orvel.start());
        // No tray on a bare sway: Orvel says how to reach it and keeps running.
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel capture-screen"), orvel.said().constData(), 20000);

        std::string why;
        const std::unique_ptr<orvel::VirtualKeyboard> keys = orvel::VirtualKeyboard::create(why);
        QVERIFY2(keys, why.c_str());
        // A key sent right after a new keyboard appears can be lost: press
        // until the capture comes.
        bool captured = false;
        for (int attempt = 0; attempt < 10 && !captured; ++attempt) {
            QVERIFY(keys->chord({XKB_KEY_Control_L, XKB_KEY_Alt_L, XKB_KEY_Super_L, XKB_KEY_5}));
            captured = QTest::qWaitFor([&] { return !orvel.files().isEmpty(); }, 2000);
        }
        QVERIFY2(captured, orvel.said().constData());
        QCOMPARE(orvel.files().size(), 1);
        const QString file = QDir(orvel.captures()).filePath(orvel.files().first());
        QTRY_COMPARE_WITH_TIMEOUT(QImage(file).size(), QSize(1280, 720), 10000); // whole once written
        // The file is stored before it is published.
        QTRY_COMPARE_WITH_TIMEOUT(wlPaste(QStringLiteral("text/plain;charset=utf-8")),
                                  (file + QLatin1Char(' ')).toUtf8(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(target.said(("text " + file + " |").toUtf8()), 15000);

        // Waiting for a click: the focus moving to another window stands in
        // for it, and the paste lands there.
        PasteTargetProcess other;
        QVERIFY(other.start(0, 0, 600, 200));
        QVERIFY(QTest::qWaitFor([&] { return other.said("focus"); }, 10000));
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("waitForClick")));
        QVERIFY(orvel.set(QStringLiteral("waitSeconds"), QStringLiteral("30")));
        QCOMPARE(orvel.command({QStringLiteral("capture-screen")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(orvel.files().size(), 2, 20000);
        const QString second = orvel.otherCapture(file);
        QVERIFY(!second.isEmpty());
        // Published and armed in one go: once the clipboard serves the new
        // path, the focus watch is listening.
        QTRY_COMPARE_WITH_TIMEOUT(wlPaste(QStringLiteral("text/plain;charset=utf-8")),
                                  (second + QLatin1Char(' ')).toUtf8(), 10000);
        QCOMPARE(QProcess::execute(QStringLiteral("swaymsg"),
                                   {QStringLiteral("[pid=%1] focus").arg(target.pid())}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(target.said(("text " + file + " " + second + " |").toUtf8()), 15000);
    }

    // Plasma: a real key press (through KWin's input, as a keyboard's) reaches
    // Orvel through the GlobalShortcuts portal; the capture comes from KWin's
    // screenshot interface, granted by the desktop entries, and the path is
    // typed into the focused native field through KWin's fake input. KWin 6
    // loads no screenshot effect without a GPU render node, as here: there a
    // stand-in tool gives the picture and all the rest is KWin's own.
    // Plasma 6 here loads no screenshot effect, and its portal gives no
    // picture either: `orvel capture-screen`, handed to the running Orvel,
    // ends with a failure status and the reason, and nothing is stored.
    void kwinWithoutScreenshotsTheCommandSaysWhy()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::kwin;
        options.trustedExecutables = {bin(QStringLiteral("orvel")), bin(QStringLiteral("orvel-capture"))};
        options.desktopEntries = installedEntry();
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        if (session.kwinOffersScreenshots())
            QSKIP("KWin offers screenshots here: its captures are tested with the shortcut");
        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        QVERIFY(orvel.start());
        // Up and listening once it has said there is no tray.
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        QByteArray said;
        const int status = orvel.command({QStringLiteral("capture-screen")}, &said, 90000);
        QVERIFY2(status == 1, (said + "\nOrvel said: " + orvel.said()).constData());
        QVERIFY2(!said.trimmed().isEmpty(), "no reason given");
        qInfo("orvel capture-screen said: %s", said.trimmed().constData());
        QVERIFY2(orvel.files().isEmpty(), said.constData());
    }

    void kwinShortcutCapturesAndPastesIntoANativeField()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::kwin;
        options.trustedExecutables = {QCoreApplication::applicationFilePath(), bin(QStringLiteral("orvel")),
                                      bin(QStringLiteral("orvel-capture"))};
        options.desktopEntries = installedEntry();
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteMode"), QStringLiteral("path")));
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("immediate")));
        QTemporaryDir tools;
        if (!session.kwinOffersScreenshots()) {
            qInfo("KWin offers no screenshot here: a stand-in capture tool gives the picture");
            orvel.captureTool = tools.filePath(QStringLiteral("orvel-capture"));
            QVERIFY(writeStandInCaptureTool(orvel.captureTool, 1280, 720));
        }
        PasteTargetProcess target;
        QVERIFY(target.start(100, 100, 600, 200));
        QVERIFY(QTest::qWaitFor([&] { return target.said("focus"); }, 10000));
        QVERIFY(orvel.start());
        std::string why;
        const std::unique_ptr<FakeKeys> keys = FakeKeys::connect(why);
        QVERIFY2(keys, why.c_str());

        // The shortcut binds once Orvel's portal session is up: press until it answers.
        bool captured = false;
        for (int attempt = 0; attempt < 15 && !captured; ++attempt) {
            QVERIFY(keys->chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA, KEY_5}));
            captured = QTest::qWaitFor([&] { return !orvel.files().isEmpty(); }, 2000);
        }
        if (!captured) {
            QFile portal(session.dir() + QStringLiteral("/dbus.log"));
            portal.open(QIODevice::ReadOnly);
            QFAIL(qPrintable(QStringLiteral("no capture; Orvel said:\n%1\nthe session bus log ends with:\n%2")
                                 .arg(QString::fromLocal8Bit(orvel.said()),
                                      QString::fromLocal8Bit(portal.readAll().right(3000)))));
        }
        const QString file = QDir(orvel.captures()).filePath(orvel.files().first());
        QTRY_COMPARE_WITH_TIMEOUT(QImage(file).size(), QSize(1280, 720), 10000); // whole once written
        // The file is stored before it is published.
        QTRY_COMPARE_WITH_TIMEOUT(wlPaste(QStringLiteral("text/plain;charset=utf-8")),
                                  (file + QLatin1Char(' ')).toUtf8(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(target.said(("text " + file + " |").toUtf8()), 15000);

        // Waiting for a click: KWin tells no program of clicks, so the next
        // activation of another window stands in for it, and the paste lands there.
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("waitForClick")));
        QVERIFY(orvel.set(QStringLiteral("waitSeconds"), QStringLiteral("30")));
        QVERIFY(keys->chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA, KEY_5}));
        QTRY_COMPARE_WITH_TIMEOUT(orvel.files().size(), 2, 15000);
        const QString second = orvel.otherCapture(file);
        QVERIFY(!second.isEmpty());
        // Published and armed in one go: once the clipboard serves the new
        // path, the activation watch is listening.
        QTRY_COMPARE_WITH_TIMEOUT(wlPaste(QStringLiteral("text/plain;charset=utf-8")),
                                  (second + QLatin1Char(' ')).toUtf8(), 10000);
        QVERIFY(!target.said(("text " + file + " " + second).toUtf8())); // nothing typed before the "click"
        PasteTargetProcess next;
        QVERIFY(next.start(100, 300, 600, 200));
        QTRY_VERIFY_WITH_TIMEOUT(next.said(("text " + second + " |").toUtf8()), 15000);

        // Started again, twice: named to the portal by its entry, each run
        // binds the same shortcuts in the same place, and they fire.
        orvel.stop();
        for (int run = 1; run <= 2; ++run) {
            OrvelRun again;
            again.captureTool = orvel.captureTool;
            QVERIFY(again.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
            QVERIFY(again.start());
            bool fired = false;
            for (int attempt = 0; attempt < 15 && !fired; ++attempt) {
                QVERIFY(keys->chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA, KEY_5}));
                fired = QTest::qWaitFor([&] { return !again.files().isEmpty(); }, 2000);
            }
            QVERIFY2(fired, qPrintable(QStringLiteral("run %1: %2").arg(run).arg(QString::fromLocal8Bit(again.said()))));
        }
    }

    // GNOME: the Screenshot portal, granted once, gives the picture.
    void gnomePortalCapture()
    {
        WaylandSession session(gnomeWithScreenshots());
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QByteArray out;
        QCOMPARE(orvel.command({QStringLiteral("capture"), QStringLiteral("--full-screen")}, &out), 0);
        QCOMPARE(orvel.files().size(), 1);
        QCOMPARE(QImage(QDir(orvel.captures()).filePath(orvel.files().first())).size(), QSize(1280, 720));
        // The portal's own file is gone with the capture.
        QCOMPARE(QDir(session.home()).entryList({QStringLiteral("*.png")}, QDir::Files), QStringList());
        QCOMPARE(QDir(session.home() + QStringLiteral("/Pictures")).entryList({QStringLiteral("*.png")}, QDir::Files),
                 QStringList());
    }

    // GNOME 48: Orvel asks for its two shortcuts through the GlobalShortcuts
    // portal and the user adds both in GNOME's one dialog, then shares the
    // keyboard in its remote-desktop dialog; a real key press (through
    // mutter, as a keyboard's) captures; the path is on the clipboard for
    // native and X programs, and typed into the focused native field. Run
    // again, Orvel asks for no shortcut and its shortcut works at once.
    void gnomeShortcutCapturesAndPastesIntoANativeField()
    {
        WaylandSession::Options options = gnomeWithScreenshots();
        options.desktopEntries = installedEntry();
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        QProcess portal;
        portal.start(QStringLiteral("gdbus"),
                     {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
                      QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("version")});
        QVERIFY(portal.waitForFinished(30000));
        if (portal.exitCode() != 0)
            QSKIP("this GNOME has no GlobalShortcuts portal (it came with GNOME 48)");
        QString why;
        const std::unique_ptr<GnomeUser> user = GnomeUser::connect(why);
        QVERIFY2(user, qPrintable(why));
        // GNOME opens on its overview, where no program's shortcut fires.
        QVERIFY(user->chord({KEY_ESC}));

        QString file;
        {
            OrvelRun orvel;
            QVERIFY(orvel.set(QStringLiteral("pasteMode"), QStringLiteral("path")));
            QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("immediate")));
            orvel.extra.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvel.paste.debug=true"));
            QVERIFY(orvel.start());
            QVERIFY2(QTest::qWaitFor([&] { return user->answerDialog(); }, 30000), orvel.said().constData());
            // Orvel pastes, so it asks for the keyboard at once, and the user
            // shares it.
            QVERIFY2(QTest::qWaitFor([&] { return user->allowRemoteInteraction(); }, 30000), orvel.said().constData());
            // No tray on GNOME without an extension: Orvel says how to reach
            // it, once its shortcuts are bound.
            QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("still work"), orvel.said().constData(), 20000);

            PasteTargetProcess target;
            QVERIFY(target.start(0, 0, 600, 200));
            QVERIFY(QTest::qWaitFor([&] { return target.said("focus"); }, 10000));
            QVERIFY(pressUntilCaptured(*user, orvel));
            file = QDir(orvel.captures()).filePath(orvel.files().first());
            QTRY_COMPARE_WITH_TIMEOUT(QImage(file).size(), QSize(1280, 720), 10000); // whole once written
            // The file is stored before it is published, for X and native programs.
            QTRY_COMPARE_WITH_TIMEOUT(xclipOut(QStringLiteral("UTF8_STRING")), (file + QLatin1Char(' ')).toUtf8(), 15000);
            QTRY_COMPARE_WITH_TIMEOUT(wlPaste(QStringLiteral("text/plain;charset=utf-8")),
                                      (file + QLatin1Char(' ')).toUtf8(), 10000);
            QTRY_VERIFY2_WITH_TIMEOUT(target.said(("text " + file + " |").toUtf8()), target.output().constData(), 20000);
            // The native field read the clipboard through Xwayland, from
            // Orvel's X selection: that is a paste, not the manager's copy.
            QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("paste: done, the program read the clipboard"),
                                      orvel.said().constData(), 5000);
        }

        OrvelRun again;
        QVERIFY(again.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        QVERIFY(again.start());
        QTRY_VERIFY2_WITH_TIMEOUT(again.said().contains("still work"), again.said().constData(), 20000);
        QVERIFY(pressUntilCaptured(*user, again));
    }

    // GNOME: no data-control, so the running Orvel publishes through
    // Xwayland, and an X program there reads the capture's path.
    void gnomeClipboardThroughXwayland()
    {
        WaylandSession session(gnomeWithScreenshots());
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteMode"), QStringLiteral("path")));
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        QVERIFY(orvel.start());
        // No tray on GNOME without an extension: Orvel says how to reach it.
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        QByteArray out;
        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out) == 0, (out + orvel.said()).constData());
        QTRY_COMPARE_WITH_TIMEOUT(orvel.files().size(), 1, 20000);
        const QString file = QDir(orvel.captures()).filePath(orvel.files().first());
        QTRY_COMPARE_WITH_TIMEOUT(xclipOut(QStringLiteral("UTF8_STRING")), (file + QLatin1Char(' ')).toUtf8(), 15000);
    }

    // sway binds no keys for programs: with the README's bindsym lines in
    // its config, Orvel starts without a word of unavailable shortcuts and
    // its menu says which keys sway's config binds; without them, that none
    // is bound there. The first notification is the capture's.
    void swayConfigKeysAreNamedNotUnavailable_data()
    {
        QTest::addColumn<QStringList>("config");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("the README's lines")
            << QStringList{QStringLiteral("bindsym Ctrl+Mod1+Mod4+4 exec orvel capture-interactive"),
                           QStringLiteral("bindsym Ctrl+Mod1+Mod4+5 exec orvel capture-screen")}
            << QStringList{QStringLiteral("Interactive capture  (Ctrl+Alt+Super+4 — bound in sway's config)"),
                           QStringLiteral("Full screen  (Ctrl+Alt+Super+5 — bound in sway's config)")};
        QTest::newRow("a variable, another key, one command")
            << QStringList{QStringLiteral("set $mod Mod4"), QStringLiteral("bindsym $mod+Shift+s exec orvel capture-screen")}
            << QStringList{QStringLiteral("Interactive capture  (no key bound in sway's config)"),
                           QStringLiteral("Full screen  (Shift+Super+S — bound in sway's config)")};
    }
    void swayConfigKeysAreNamedNotUnavailable()
    {
        QFETCH(QStringList, config);
        QFETCH(QStringList, entries);
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        options.swayConfig = config;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        orvel.extra = orvelLogEnvironment();
        QTemporaryDir runtime;
        std::unique_ptr<PrivateSessionBus> ownBus;
        QVERIFY(joinSession(orvel, runtime, ownBus));
        const QString address = orvel.extra.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("sway desktop %1").arg(entries.first()));
        NotificationServer notifications(address);
        QVERIFY(notifications.start());
        TrayHost tray(bus);
        QVERIFY(tray.start());
        QVERIFY(orvel.start());
        QTRY_VERIFY2_WITH_TIMEOUT(!tray.items().isEmpty(), orvel.said().constData(), 20000);
        TrayMenu menu(bus, tray.items().first());
        std::optional<QStringList> labels;
        QTRY_VERIFY2_WITH_TIMEOUT((labels = menu.labels()) && labels->size() > 2, orvel.said().constData(), 20000);
        QCOMPARE(labels->mid(0, 2), entries);

        // Orvel's notifications leave it in order: one about the shortcuts
        // at start would come before the capture's.
        QByteArray out;
        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out, 60000) == 0, (out + orvel.said()).constData());
        QTRY_VERIFY2_WITH_TIMEOUT(!notifications.summaries().isEmpty(), orvel.said().constData(), 20000);
        QCOMPARE(notifications.summaries(), QStringList{QStringLiteral("Capture ready")});
        orvel.stop();
        QDBusConnection::disconnectFromBus(bus.name());
    }

    // GNOME before its shortcut portal binds no keys for programs: the keys
    // live in its custom shortcuts, which Orvel reads and names in its menu;
    // nothing was refused.
    void gnomeCustomShortcutsAreNamed()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::gnome;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        QProcess portal;
        portal.start(QStringLiteral("gdbus"),
                     {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
                      QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                      QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("version")});
        QVERIFY(portal.waitForFinished(30000));
        if (portal.exitCode() == 0)
            QSKIP("this GNOME has the GlobalShortcuts portal: Orvel binds its own keys there");
        // As Settings → Keyboard → Custom Shortcuts stores one.
        const QString schema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
        const QString path = QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");
        const QString custom = schema + QStringLiteral(".custom-keybinding:") + path;
        QCOMPARE(QProcess::execute(QStringLiteral("gsettings"), {"set", schema, "custom-keybindings", "['" + path + "']"}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("gsettings"), {"set", custom, "name", "Orvel"}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("gsettings"), {"set", custom, "command", "orvel capture-screen"}), 0);
        QCOMPARE(QProcess::execute(QStringLiteral("gsettings"), {"set", custom, "binding", "<Control><Alt><Super>5"}), 0);

        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        orvel.extra = orvelLogEnvironment();
        // GNOME's settings are read where the session keeps them.
        orvel.extra.insert(QStringLiteral("XDG_CONFIG_HOME"), session.home() + QStringLiteral("/.config"));
        QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                                            QStringLiteral("gnome panel"));
        TrayHost tray(bus);
        QVERIFY(tray.start());
        QVERIFY(orvel.start());
        QTRY_VERIFY2_WITH_TIMEOUT(!tray.items().isEmpty(), orvel.said().constData(), 20000);
        TrayMenu menu(bus, tray.items().first());
        std::optional<QStringList> labels;
        QTRY_VERIFY2_WITH_TIMEOUT((labels = menu.labels()) && labels->size() > 2, orvel.said().constData(), 20000);
        QCOMPARE(labels->mid(0, 2),
                 (QStringList{QStringLiteral("Interactive capture  (no key bound in GNOME's keyboard settings)"),
                              QStringLiteral("Full screen  (Ctrl+Alt+Super+5 — bound in GNOME's keyboard settings)")}));
        QVERIFY2(!orvel.said().contains("refused"), orvel.said().constData());
        orvel.stop();
        QDBusConnection::disconnectFromBus(bus.name());
    }

    // Plasma's portal front end without KDE's backend, or hung: Orvel names
    // the service that did not answer and says the commands still work, in
    // its notification and its no-tray note; nothing is "already in use".
    void kwinSilentPortalIsNamed_data()
    {
        QTest::addColumn<bool>("hangs");
        QTest::addColumn<QString>("service");
        QTest::newRow("front end without its backend") << false << QStringLiteral("KDE's portal service (xdg-desktop-portal-kde)");
        QTest::newRow("front end hung") << true << QStringLiteral("the desktop portal (xdg-desktop-portal)");
    }
    void kwinSilentPortalIsNamed()
    {
        QFETCH(bool, hangs);
        QFETCH(QString, service);
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::kwin;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        QDBusConnection bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                                            QStringLiteral("broken portal %1").arg(hangs));
        QVERIFY(bus.isConnected());
        // The session's front end goes, and the test takes its name.
        const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
        const QDBusReply<uint> front = bus.interface()->servicePid(portal);
        QVERIFY(front.isValid() && front.value() > 0);
        QCOMPARE(::kill(pid_t(front.value()), SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!bus.interface()->isServiceRegistered(portal).value(), 10000);
        BrokenPortal broken(hangs);
        QVERIFY(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/portal/desktop"), &broken));
        QVERIFY(bus.registerService(portal));
        NotificationServer notifications(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        QVERIFY(notifications.start());

        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        QVERIFY(orvel.start());
        QTRY_VERIFY2_WITH_TIMEOUT(!notifications.summaries().isEmpty(), orvel.said().constData(), 30000);
        QCOMPARE(notifications.summaries(), QStringList{QStringLiteral("Shortcuts unavailable")});
        QCOMPARE(notifications.bodies().first(),
                 service + QStringLiteral(" did not answer. The commands orvel capture-interactive and orvel "
                                          "capture-screen still work."));
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        QVERIFY2(orvel.said().startsWith(("orvel: no system tray on this desktop, and " + service
                                          + " did not answer, so Orvel has no shortcuts.\n").toUtf8()),
                 orvel.said().constData());
        orvel.stop();
        bus.unregisterService(portal);
        QDBusConnection::disconnectFromBus(bus.name());
    }

    // Orvel's last notification, on screen at the next request, is not in
    // that capture: a real notification server (dunst) shows it as a
    // layer-shell surface of sway over a window of one colour, and the
    // capture shows that colour where grim saw the notification.
    void swayNotificationIsNotInTheNextCapture()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        orvel.extra = orvelLogEnvironment();
        QTemporaryDir runtime;
        std::unique_ptr<PrivateSessionBus> ownBus;
        QVERIFY(joinSession(orvel, runtime, ownBus));
        QProcessEnvironment env = orvel.environment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));

        const QColor colour(40, 120, 200);
        QProcess window;
        window.setProcessEnvironment(env);
        window.start(bin(QStringLiteral("orvel-colour-window")),
                     {"0", "0", "1280", "720", QString::number(colour.red()), QString::number(colour.green()),
                      QString::number(colour.blue())});
        QVERIFY(window.waitForReadyRead(20000) && window.readAll().contains("ready"));
        QFile config(orvel.home.filePath(QStringLiteral("dunstrc")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[global]\norigin = top-right\noffset = 20x20\nwidth = 400\nheight = 120\nframe_width = 2\n"
                     "[urgency_normal]\nbackground = \"#ffffff\"\nforeground = \"#000000\"\ntimeout = 60\n");
        config.close();
        QProcess server;
        server.setProcessEnvironment(env);
        server.start(QStringLiteral("dunst"), {QStringLiteral("-config"), config.fileName()});
        QVERIFY(server.waitForStarted());
        const auto screen = [&env] {
            QProcess grim;
            grim.setProcessEnvironment(env);
            grim.start(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-")});
            return grim.waitForFinished(10000) ? QImage::fromData(grim.readAllStandardOutput()) : QImage();
        };
        QTRY_VERIFY_WITH_TIMEOUT(foreignArea(screen(), colour).isEmpty() && !screen().isNull(), 20000);

        QVERIFY(orvel.start());
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        QByteArray out;
        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out, 60000) == 0, (out + orvel.said()).constData());
        // "Capture ready" is up, as grim sees the screen.
        QRect shown;
        QTRY_VERIFY2_WITH_TIMEOUT(!(shown = foreignArea(screen(), colour)).isEmpty(), orvel.said().constData(), 20000);
        QVERIFY2(shown.width() > 100 && shown.top() < 200,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));

        const QString first = QDir(orvel.captures()).filePath(orvel.files().first());
        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out, 60000) == 0, (out + orvel.said()).constData());
        const QString second = orvel.otherCapture(first);
        QVERIFY(!second.isEmpty());
        const QImage picture(second);
        QCOMPARE(picture.size(), QSize(1280, 720));
        QCOMPARE(foreignArea(picture.copy(shown), colour), QRect());
        orvel.stop();
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
        window.terminate();
        QVERIFY(window.waitForFinished(10000));
    }

    // Quit from the tray menu is over within a second on every desktop, with
    // a capture on the clipboard and, where the desktop tells of the click,
    // its paste waiting. GNOME 48 still shows its dialog for Orvel's
    // shortcuts, which the launch waits for: Quit ends that wait too.
    void quitTakesUnderASecond_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::newRow("KWin") << int(WaylandSession::Desktop::kwin);
        QTest::newRow("sway") << int(WaylandSession::Desktop::sway);
        QTest::newRow("GNOME") << int(WaylandSession::Desktop::gnome);
    }
    void quitTakesUnderASecond()
    {
        QFETCH(int, desktop);
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop(desktop);
        options.grantScreenshot = true;
        options.trustedExecutables = {bin(QStringLiteral("orvel")), bin(QStringLiteral("orvel-capture"))};
        options.desktopEntries = installedEntry();
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QTemporaryDir tools;
        if (options.desktop == WaylandSession::Desktop::kwin && !session.kwinOffersScreenshots()) {
            orvel.captureTool = tools.filePath(QStringLiteral("orvel-capture"));
            QVERIFY(writeStandInCaptureTool(orvel.captureTool, 1280, 720));
        }
        // GNOME would ask for the keyboard at start.
        if (options.desktop == WaylandSession::Desktop::gnome)
            QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("manual")));
        orvel.extra = orvelLogEnvironment();
        QTemporaryDir runtime;
        std::unique_ptr<PrivateSessionBus> ownBus;
        QVERIFY(joinSession(orvel, runtime, ownBus));
        QDBusConnection bus = QDBusConnection::connectToBus(orvel.extra.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")),
                                                            QStringLiteral("quit tray %1").arg(desktop));
        TrayHost tray(bus);
        QVERIFY(tray.start());
        QVERIFY(orvel.start());
        QTRY_VERIFY2_WITH_TIMEOUT(!tray.items().isEmpty(), orvel.said().constData(), 30000);
        QByteArray out;
        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out, 60000) == 0, (out + orvel.said()).constData());
        TrayMenu menu(bus, tray.items().first());
        QElapsedTimer quitting;
        quitting.start();
        QVERIFY(menu.click(QStringLiteral("Quit")));
        QVERIFY2(orvel.waitForEnd(10000), orvel.said().constData());
        const qint64 ms = quitting.elapsed();
        qInfo("Quit took %lld ms", ms);
        QVERIFY2(ms < 1000, orvel.said().constData());
        QDBusConnection::disconnectFromBus(bus.name());
    }

    // A native field takes only text: given the picture, it reads nothing of
    // the clipboard at the paste keystroke (Orvel's data-control source gets
    // no send request), and Orvel says so by the program's application id,
    // with no success; given the path, it reads and pastes.
    void swayAPasteTheFieldDoesNotReadIsNotPasted()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        OrvelRun orvel;
        QTemporaryDir runtime;
        std::unique_ptr<PrivateSessionBus> ownBus;
        QVERIFY(joinSession(orvel, runtime, ownBus));
        NotificationServer notices(orvel.extra.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
        QVERIFY(notices.start());
        QVERIFY(orvel.set(QStringLiteral("pasteMode"), QStringLiteral("imageJPEG")));
        QVERIFY(orvel.set(QStringLiteral("pasteBehavior"), QStringLiteral("immediate")));
        PasteTargetProcess target;
        QVERIFY(target.start(0, 0, 600, 200));
        QVERIFY(QTest::qWaitFor([&] { return target.said("focus"); }, 10000));
        QVERIFY(orvel.start());
        // No tray here: Orvel says how to reach it, its commands are served.
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel capture-screen"), orvel.said().constData(), 20000);

        // What is said of pastes (the start may bring notices of its own).
        const auto ofPastes = [&notices] {
            NotificationServer::Posted said = notices.posted();
            said.removeIf([](const auto &n) { return n.first != QLatin1String("Not pasted"); });
            return said;
        };
        QCOMPARE(orvel.command({QStringLiteral("capture-screen")}), 0);
        const NotificationServer::Posted notPasted{
            {QStringLiteral("Not pasted"), QStringLiteral("orvel-paste-target took nothing from the clipboard; the "
                                                          "capture is still there, Ctrl+V pastes it elsewhere")}};
        QTRY_COMPARE_WITH_TIMEOUT(ofPastes(), notPasted, 15000);
        QVERIFY2(!target.said("text "), target.output().constData());

        QVERIFY(orvel.set(QStringLiteral("pasteMode"), QStringLiteral("path")));
        QCOMPARE(orvel.command({QStringLiteral("capture-screen")}), 0);
        QTRY_COMPARE_WITH_TIMEOUT(orvel.files().size(), 2, 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(target.said("text /"), target.output().constData(), 15000);
        QTest::qWait(2000); // longer than Orvel waits for a reader
        QCOMPARE(ofPastes(), notPasted);
    }

private:
    // GNOME, its Screenshot portal granted as after a user's first yes.
    static WaylandSession::Options gnomeWithScreenshots()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::gnome;
        options.grantScreenshot = true;
        return options;
    }

    // What Orvel needs to reach the session as a user's program: a session
    // bus (a bare sway brings none) and, where the compositor runs as
    // another user (sway, when the test runs as root), a runtime folder of
    // its own and the compositor's socket by its full path.
    static bool joinSession(OrvelRun &orvel, QTemporaryDir &runtime, std::unique_ptr<PrivateSessionBus> &ownBus)
    {
        QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (address.isEmpty()) {
            ownBus = std::make_unique<PrivateSessionBus>();
            if (!ownBus->ok())
                return false;
            address = QString::fromUtf8(ownBus->address());
        }
        orvel.extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        const QString sessionRuntime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (QFileInfo(sessionRuntime).ownerId() != geteuid()) {
            if (!runtime.isValid())
                return false;
            QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            orvel.extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
            orvel.extra.insert(QStringLiteral("WAYLAND_DISPLAY"),
                               QDir(sessionRuntime).filePath(qEnvironmentVariable("WAYLAND_DISPLAY")));
        }
        return true;
    }

    // Presses Orvel's full-screen shortcut until a capture is stored: the
    // session binds it a moment after Orvel says so.
    static bool pressUntilCaptured(GnomeUser &user, const OrvelRun &orvel)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!user.chord({KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA, KEY_5}))
                return false;
            if (QTest::qWaitFor([&] { return !orvel.files().isEmpty(); }, 2000))
                return true;
        }
        return false;
    }

    // What an X program on the desktop's Xwayland reads from the clipboard.
    static QByteArray xclipOut(const QString &type)
    {
        QProcess p;
        p.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), type});
        if (!p.waitForFinished(10000))
            return {};
        return p.readAllStandardOutput();
    }
};

QTEST_GUILESS_MAIN(OrvelOnWaylandTest)
#include "tst_orvel_wayland.moc"
