// SPDX-License-Identifier: MIT
#include "ProbeWindow.h"
#include "WindowListReading.h"
#include "XvfbSession.h"

#include "overlay/WindowCandidates.h"
#include "platform/x11/X11WindowList.h"

#include <QCoreApplication>
#include <QTest>

#include <cstdio>

using namespace orvel;

// A display without a window manager: the windows are the root's children,
// placed and stacked by the programs themselves.
class BareWindowListTest : public QObject {
    Q_OBJECT
    X11WindowList list;
    // The probes are made by this process but claim another one. With our own number the filter
    // would drop them all.
    static constexpr std::uint32_t otherPid = 1;

    // The raw list passed through the real filter. A list that could not be read becomes an empty
    // one, and the comparison with the expected ids then fails.
    std::vector<ScreenWindow> candidates()
    {
        const std::optional<std::vector<WindowDescription>> entries = list.onScreenWindows();
        return entries ? filterWindowCandidates(*entries, qint64(::getpid())) : std::vector<ScreenWindow>{};
    }

private slots:
    void rootChildrenFrontToBack()
    {
        // The X server puts each new window on top of its siblings, so the order of these lines is
        // the stacking: `front` is created later and lies above `back`.
        ProbeWindow back({.x = 50, .y = 60, .width = 300, .height = 200, .border = 3, .pid = otherPid});
        ProbeWindow front({.x = 200, .y = 100, .width = 400, .height = 300, .pid = otherPid});
        ProbeWindow menu({.x = 10, .y = 10, .width = 150, .height = 300, .pid = otherPid, .overrideRedirect = true});
        ProbeWindow unmapped({.x = 10, .y = 10, .width = 300, .height = 300, .pid = otherPid, .map = false});
        ProbeWindow inputOnly({.x = 10, .y = 10, .width = 300, .height = 300, .pid = otherPid, .inputOnly = true});
        // Each probe has its own connection, and the server keeps order only within one
        // connection. Without a sync on each, the list could be read before some windows exist.
        for (const ProbeWindow *w : {&back, &front, &menu, &unmapped, &inputOnly})
            w->sync();

        const std::optional<std::vector<WindowDescription>> entries = list.onScreenWindows();
        QVERIFY(entries);
        for (const ProbeWindow *hidden : {&menu, &unmapped, &inputOnly})
            QVERIFY2(!entryFor(*entries, hidden->id), "override-redirect, unmapped and input-only windows are not listed");

        QCOMPARE(idsOf(candidates()), (QList<uint>{front.id, back.id}));
        // raise() waits for the server, so the new order can be read right away without retrying.
        back.raise();
        QCOMPARE(idsOf(candidates()), (QList<uint>{back.id, front.id}));

        // The border is part of what the user sees.
        const std::vector<ScreenWindow> now = candidates();
        // The border of 3 counts on both sides: 300 + 6 wide and 200 + 6 high. The position stays
        // at 50, 60 because X places a window by the outer corner of its border.
        QCOMPARE(now.front().cgBounds, QRectF(50, 60, 306, 206));
        QCOMPARE(now.back().cgBounds, QRectF(200, 100, 400, 300));
        // The name is the second part of the probe's class property, "Probe", not the instance
        // name "probe" before it.
        QCOMPARE(now.front().ownerName, QStringLiteral("Probe"));

        // Read from the unfiltered list, because a candidate does not carry the layer, the owner's
        // process or the alpha.
        const WindowDescription entry = *entryFor(*list.onScreenWindows(), back.id);
        QCOMPARE(entry.layer, 0);
        QCOMPARE(entry.ownerPid, std::optional<qint64>(otherPid));
        QVERIFY2(!entry.alpha, "no opacity property, no alpha");
    }

    void propertiesOfTheWindow_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("layer");
        QTest::newRow("no type") << QByteArray() << 0;
        QTest::newRow("normal") << QByteArray("_NET_WM_WINDOW_TYPE_NORMAL") << 0;
        QTest::newRow("dialog") << QByteArray("_NET_WM_WINDOW_TYPE_DIALOG") << 0;
        QTest::newRow("utility") << QByteArray("_NET_WM_WINDOW_TYPE_UTILITY") << 0;
        // A type the list does not know is treated like an ordinary window.
        QTest::newRow("unknown") << QByteArray("_ORVEL_TEST_TYPE") << 0;
        // Only layer 0 passes the filter, so this and the types below are listed but are no
        // candidates.
        QTest::newRow("desktop") << QByteArray("_NET_WM_WINDOW_TYPE_DESKTOP") << -1000;
        QTest::newRow("dock") << QByteArray("_NET_WM_WINDOW_TYPE_DOCK") << 20;
        QTest::newRow("toolbar") << QByteArray("_NET_WM_WINDOW_TYPE_TOOLBAR") << 3;
        QTest::newRow("splash") << QByteArray("_NET_WM_WINDOW_TYPE_SPLASH") << 8;
        QTest::newRow("notification") << QByteArray("_NET_WM_WINDOW_TYPE_NOTIFICATION") << 25;
        QTest::newRow("popup menu") << QByteArray("_NET_WM_WINDOW_TYPE_POPUP_MENU") << 101;
        QTest::newRow("tooltip") << QByteArray("_NET_WM_WINDOW_TYPE_TOOLTIP") << 200;
    }

    void propertiesOfTheWindow()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, layer);
        // The class holds an instance name only: 13 letters and the closing zero make 14 bytes.
        // With no second part, the instance has to serve as the owner's name. An empty type
        // becomes a null pointer, so that the type property is not set at all.
        ProbeWindow w({.x = 5, .y = 5, .width = 100, .height = 100, .pid = otherPid,
                       .windowClass = std::string("only-instance\0", 14),
                       .type = type.isEmpty() ? nullptr : type.constData(), .opacity = 0x80000000u});
        w.sync();
        const std::optional<WindowDescription> entry = entryFor(*list.onScreenWindows(), w.id);
        QVERIFY(entry);
        QCOMPARE(entry->layer, layer);
        // The property runs from 0 to 0xFFFFFFFF for fully opaque, so this value comes out just
        // above one half.
        QCOMPARE(entry->alpha, std::optional<double>(double(0x80000000u) / 0xFFFFFFFFu));
        QCOMPARE(entry->ownerName, QStringLiteral("only-instance"));
    }

    void nearlyTransparentWindowIsNoCandidate()
    {
        // 0x0C000000 is about 0.047 of the full value, just under the 0.05 at which the filter
        // still drops a window. The two probes are otherwise alike, so only the opacity can part
        // them.
        ProbeWindow faint({.x = 5, .y = 5, .width = 100, .height = 100, .pid = otherPid, .opacity = 0x0C000000u});
        ProbeWindow solid({.x = 5, .y = 5, .width = 100, .height = 100, .pid = otherPid, .opacity = 0xFFFFFFFFu});
        solid.sync();
        faint.sync();
        // Windows of the tests before may take a moment to go.
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(candidates()), QList<uint>{solid.id}, 10000);
    }
};

int main(int argc, char **argv)
{
    // The display has to be up before the test object with its window list is made. Being declared
    // first, the session is also taken down last.
    XvfbSession session(XvfbSession::Options{1280, 800, false});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        // Without a display the run counts as failed, not as skipped.
        return 1;
    }
    QCoreApplication app(argc, argv);
    BareWindowListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11windowlist_bare.moc"
