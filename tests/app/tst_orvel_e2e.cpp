// SPDX-License-Identifier: MIT
#include "InputGrabbed.h"
#include "PasteTargetProcess.h"
#include "PrivateSessionBus.h"
#include "XvfbSession.h"

#include "platform/x11/X11Connection.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// Stands in for the desktop's notification server and keeps what it is sent.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries;

public slots:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &, const QStringList &,
                const QVariantMap &, int)
    {
        summaries << summary;
        return uint(summaries.size());
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
};

// Orvel's icon window inside the tray's panel (not a child of the root any
// more); its id and its centre in root coordinates.
bool embeddedIcon(QPoint &centre, xcb_window_t *id = nullptr)
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {"-root", "-tree"});
    if (!tree.waitForFinished(10000))
        return false;
    for (const QByteArray &line : tree.readAllStandardOutput().split('\n')) {
        // "        0x200006 "Orvel": ("orvel" "Orvel")  22x26+0+0  +1257+1", nested deeper than the root's children.
        if (!line.startsWith("        ") || !line.contains("(\"orvel\" \"Orvel\")"))
            continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        const QList<QByteArray> size = parts.at(parts.size() - 2).split('+').first().split('x');
        const QList<QByteArray> at = parts.last().split('+');
        if (size.size() == 2 && at.size() == 3) {
            centre = QPoint(at[1].toInt() + size[0].toInt() / 2, at[2].toInt() + size[1].toInt() / 2);
            if (id)
                *id = xcb_window_t(parts.first().toUInt(nullptr, 16));
            return true;
        }
    }
    return false;
}

// The innermost window under the pointer, as the server would deliver a
// click to it.
xcb_window_t windowUnderPointer()
{
    auto conn = orvel::X11Connection::open();
    if (!conn)
        return XCB_NONE;
    xcb_window_t window = conn->root();
    for (int depth = 0; depth < 16; ++depth) {
        orvel::XcbReply<xcb_query_pointer_reply_t> p(
            xcb_query_pointer_reply(conn->get(), xcb_query_pointer(conn->get(), window), nullptr));
        if (!p || p->child == XCB_NONE)
            break;
        window = p->child;
    }
    return window;
}

// A mapped top-level nobody manages of the given minimum size.
bool overrideRedirectShown(int minWidth, int minHeight, int exactWidth = 0, int exactHeight = 0);

// The status menu: a tall popup.
bool menuShown() { return overrideRedirectShown(150, 200); }

// The countdown window: a mapped 320x40 top-level nobody manages.
bool countdownShown() { return overrideRedirectShown(0, 0, 320, 40); }

bool overrideRedirectShown(int minWidth, int minHeight, int exactWidth, int exactHeight)
{
    auto conn = orvel::X11Connection::open();
    if (!conn)
        return false;
    orvel::XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(conn->get(), xcb_query_tree(conn->get(), conn->root()), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attrs;
    std::vector<xcb_get_geometry_cookie_t> geoms;
    for (int i = 0; i < n; ++i) {
        attrs.push_back(xcb_get_window_attributes(conn->get(), children[i]));
        geoms.push_back(xcb_get_geometry(conn->get(), children[i]));
    }
    bool found = false;
    for (int i = 0; i < n; ++i) {
        orvel::XcbReply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(conn->get(), attrs[i], nullptr));
        orvel::XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(conn->get(), geoms[i], nullptr));
        if (!a || !g || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        if (exactWidth ? (g->width == exactWidth && g->height == exactHeight)
                       : (g->width >= minWidth && g->height >= minHeight))
            found = true;
    }
    return found;
}

} // namespace

// Orvel started as a user would, on a desktop with a window manager and a
// session bus; everything it does is seen from outside.
class OrvelEndToEndTest : public QObject {
    Q_OBJECT
    XvfbSession &x;
    QTemporaryDir home;
    NotificationServer notifications;
    std::unique_ptr<QProcess> orvel;
    PasteTargetProcess target;

    QString bin(const QString &name) const { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }
    QString captures() const { return home.filePath(QStringLiteral("Pictures/Orvel")); }
    QStringList files() const { return QDir(captures()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name); }
    bool xdo(const QStringList &args) { return x.run(QStringLiteral("xdotool"), args); }
    // Presses a shortcut until Orvel answers with a new file: right after the
    // start its grabs may not be in place yet.
    bool pressUntilCaptured(const QString &keys, int before)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            xdo({"key", keys});
            if (QTest::qWaitFor([&] { return files().size() > before; }, 3000))
                return true;
        }
        return false;
    }

public:
    explicit OrvelEndToEndTest(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        QVERIFY(QDBusConnection::sessionBus().registerService(QStringLiteral("org.freedesktop.Notifications")));
        QVERIFY(QDBusConnection::sessionBus().registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                                             &notifications, QDBusConnection::ExportAllSlots));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));

        // The update check stays on this machine.
        QProcess defaults;
        defaults.setProcessEnvironment(env);
        defaults.start(bin(QStringLiteral("orvel")), {"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"});
        QVERIFY(defaults.waitForFinished(10000) && defaults.exitCode() == 0);

        QVERIFY(target.start(300, 200, 500, 200));

        orvel = std::make_unique<QProcess>();
        orvel->setProcessEnvironment(env);
        orvel->start(bin(QStringLiteral("orvel")), {});
        QVERIFY(orvel->waitForStarted());
        // This desktop has no tray: Orvel says so and keeps its shortcuts.
        QByteArray said;
        QTRY_VERIFY2_WITH_TIMEOUT((said += orvel->readAllStandardError()).contains("orvel settings"), said.constData(), 20000);
    }

    void cleanupTestCase()
    {
        if (orvel) {
            orvel->terminate();
            orvel->waitForFinished(5000);
        }
    }

    void fullScreenShortcutCapturesAndPastesWhereTheUserClicks()
    {
        QVERIFY(pressUntilCaptured(QStringLiteral("ctrl+alt+super+5"), 0));
        const QString file = QDir(captures()).filePath(files().last());
        QTRY_VERIFY_WITH_TIMEOUT(countdownShown(), 10000);

        QByteArray uris;
        QVERIFY(x.run(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "text/uri-list"}, &uris));
        QCOMPARE(QUrl(QString::fromUtf8(uris.trimmed())).toLocalFile(), file);
        QCOMPARE(QImage(file).size(), QSize(1280, 800));

        // The click lands in the other program's field; the paste follows it there.
        QVERIFY(xdo({"mousemove", "550", "300", "click", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(target.said("text file://"), 15000);
        QVERIFY(target.said(QUrl::fromLocalFile(file).toEncoded()));
        QTRY_VERIFY_WITH_TIMEOUT(!countdownShown(), 10000);
        QVERIFY(notifications.summaries.isEmpty());
    }

    void interactiveShortcutThenADragCapturesTheRectangle()
    {
        const QStringList before = files();
        QVERIFY(xdo({"mousemove", "40", "50"}));
        QVERIFY(xdo({"key", "ctrl+alt+super+4"}));
        QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 15000); // the overlay is mapped and has the input
        QVERIFY(xdo({"mousedown", "1"}));
        QVERIFY(xdo({"mousemove", "120", "110"}));
        QVERIFY(xdo({"mousemove", "240", "200"}));
        QVERIFY(xdo({"mouseup", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(files().size(), before.size() + 1, 15000);
        // Not the last by name: a second capture within the same second
        // ("-2.jpg") sorts before the first.
        QStringList added = files();
        for (const QString &old : before)
            added.removeOne(old);
        QCOMPARE(added.size(), 1);
        QCOMPARE(QImage(QDir(captures()).filePath(added.first())).size(), QSize(200, 150));
        const int posted = notifications.summaries.size();
        QVERIFY(xdo({"key", "Escape"})); // end the wait for a click
        QTRY_COMPARE_WITH_TIMEOUT(notifications.summaries.size(), posted + 1, 10000); // "Paste cancelled"
    }

    void aSecondStartHandsOverToTheFirst()
    {
        QProcess second;
        second.setProcessEnvironment(orvel->processEnvironment());
        second.start(bin(QStringLiteral("orvel")), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(second.readAllStandardError().contains("already running"));
        QCOMPARE(orvel->state(), QProcess::Running);
    }

    // The tray comes up after Orvel, as a panel often does at login: the icon
    // moves into it, and a click on the icon opens the status menu.
    void trayIconJoinsATrayThatStartsLater()
    {
        QProcess tray;
        tray.setProcessEnvironment(orvel->processEnvironment());
        tray.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
                                              "120", "--height", "28", "--transparent", "false"});
        QVERIFY(tray.waitForStarted());
        QPoint icon;
        QVERIFY(QTest::qWaitFor([&] { return embeddedIcon(icon); }, 20000));
        QVERIFY(!menuShown());
        // The tray maps and lays out its icons after embedding them: click
        // only once the icon itself is what lies under the pointer, so the
        // click is known to reach it however slowly the menu then opens.
        QVERIFY(QTest::qWaitFor(
            [&] {
                xcb_window_t id = XCB_NONE;
                return embeddedIcon(icon, &id) &&
                       xdo({"mousemove", QString::number(icon.x()), QString::number(icon.y())}) &&
                       windowUnderPointer() == id;
            },
            20000));
        QVERIFY(xdo({"click", "3"}));
        QTRY_VERIFY_WITH_TIMEOUT(menuShown(), 20000);
        QVERIFY(xdo({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!menuShown(), 10000);
        tray.terminate();
        tray.waitForFinished(5000);
    }

    void interactiveShortcutThenEscapeDoesNothing()
    {
        // Whatever the tray's menu held is let go before the shortcut.
        QTRY_VERIFY_WITH_TIMEOUT(!inputGrabbed() && !menuShown(), 10000);
        const int before = files().size();
        const int posted = notifications.summaries.size();
        QVERIFY(xdo({"key", "ctrl+alt+super+4"}));
        QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 15000);
        QVERIFY(xdo({"key", "Escape"}));
        // Escape has reached the overlay once it is gone; from then on a
        // capture would land within the time given here, and ends the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!inputGrabbed() && !overrideRedirectShown(1280, 800), 10000);
        QVERIFY(!QTest::qWaitFor(
            [&] { return files().size() != before || notifications.summaries.size() != posted; }, 1000));
        QCOMPARE(files().size(), before);
        QCOMPARE(notifications.summaries.size(), posted);
    }
};

int main(int argc, char **argv)
{
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{1280, 800, true});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    OrvelEndToEndTest test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvel_e2e.moc"
