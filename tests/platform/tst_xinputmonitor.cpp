// SPDX-License-Identifier: MIT
#include "X11TestMain.h"

#include "platform/x11/XInputMonitor.h"

#include <QList>
#include <QWidget>

#include <memory>

using namespace orvel;

// Global observation of real clicks and keys made by another X client
// (xdotool, through the same XTest path a physical device takes). The server
// sends events in order, so once a later event has arrived, every earlier
// one has been processed: that is how the tests know nothing else will come.
class XInputMonitorTest : public QObject {
    Q_OBJECT
    const XvfbSession &display;

    // QVERIFY2 returns from this helper alone, so when xdotool fails the test is marked as failed
    // while its body runs on.
    void xdotool(const QStringList &args) { QVERIFY2(display.run(QStringLiteral("xdotool"), args), "xdotool failed"); }

public:
    // Keeps a reference, so the session must outlive the test object.
    explicit XInputMonitorTest(const XvfbSession &session) : display(session) {}

private slots:
    // What a row changed must not leak into the next, also when it failed.
    void cleanup()
    {
        // The button mapping and the layout live in the X server and outlast the monitor a test
        // creates, so both are set back here.
        QVERIFY(display.run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("pointer = default")}));
        QVERIFY(display.run(QStringLiteral("setxkbmap"), {QStringLiteral("us")}));
    }

    void reportsLeftButtonReleases_data()
    {
        QTest::addColumn<QString>("pointerMapping");
        QTest::addColumn<bool>("remapWhileMonitoring");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("expected");
        // Position is the physical button, the number there the logical one. With "3 2 1",
        // physical button 3 acts as logical 1, the left button, and physical 1 acts as logical 3.
        const QString standard = QStringLiteral("1 2 3"), leftHanded = QStringLiteral("3 2 1");
        QTest::newRow("left button") << standard << false << QStringList{"1", "1"} << 2;
        QTest::newRow("right and middle buttons") << standard << false << QStringList{"3", "2"} << 0;
        // Raw events carry the physical button; a left-handed user's left
        // button is the physical right one.
        QTest::newRow("left-handed, physical right") << leftHanded << false << QStringList{"3"} << 1;
        // Physical button 1 maps to logical 3 here, so its release must not count.
        QTest::newRow("left-handed, physical left") << leftHanded << false << QStringList{"1"} << 0;
        // The mapping changes after the monitors were added, so a mapping read once at the start
        // would give 0 instead of 1.
        QTest::newRow("left-handed since monitoring began") << leftHanded << true << QStringList{"3"} << 1;
    }
    void reportsLeftButtonReleases()
    {
        QFETCH(QString, pointerMapping);
        QFETCH(bool, remapWhileMonitoring);
        QFETCH(QStringList, clicks);
        QFETCH(int, expected);
        // Hands the result back instead of checking it here, so that the QVERIFY at the call
        // leaves the test itself and not just the lambda.
        const auto remap = [this](const QString &mapping) {
            return display.run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("pointer = ") + mapping});
        };
        if (!remapWhileMonitoring)
            QVERIFY(remap(pointerMapping));
        XInputMonitor monitor;
        int releases = 0;
        // Set by the Escape that follows the clicks. Without it, a row that expects 0 releases
        // could pass before the clicks had arrived.
        bool fence = false;
        // A token of 0 means the monitor was refused, as refusedWithoutDisplay() shows.
        QVERIFY(monitor.addLeftMouseUpMonitor([&] { ++releases; }) != 0);
        QVERIFY(monitor.addKeyDownMonitor([&](std::uint32_t) { fence = true; }) != 0);
        if (remapWhileMonitoring)
            QVERIFY(remap(pointerMapping));
        for (const QString &button : clicks)
            xdotool({QStringLiteral("click"), button});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        // The waiting macro keeps the event loop turning, which a plain check would not do. Once
        // it succeeds, the count of releases is final.
        QTRY_VERIFY_WITH_TIMEOUT(fence, 10000);
        QCOMPARE(releases, expected);
    }

    void reportsKeysByPosition_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<uint>>("expected");
        // The expected codes belong to places on the keyboard. The place that types a under us and
        // the one that types q under fr are the same key, so both rows expect 0 for it.
        QTest::newRow("Escape") << QStringLiteral("us") << QStringList{"Escape"} << QList<uint>{53};
        QTest::newRow("letters, us") << QStringLiteral("us") << QStringList{"a", "v"} << QList<uint>{0, 9};
        // The same letters sit elsewhere on a French keyboard: the code names
        // the key's place, not what it types.
        QTest::newRow("letters, fr") << QStringLiteral("fr") << QStringList{"a", "q"} << QList<uint>{12, 0};
        // Escape comes after Print and serves as the fence: had Print been reported, its code
        // would stand first in the list and the comparison would fail.
        QTest::newRow("a key without a reference position is left out")
            << QStringLiteral("us") << QStringList{"Print", "Escape"} << QList<uint>{53};
    }
    void reportsKeysByPosition()
    {
        QFETCH(QString, layout);
        QFETCH(QStringList, keys);
        QFETCH(QList<uint>, expected);
        // Comes before the key presses because xdotool looks up a key name in the layout in force:
        // "a" presses a different physical key under fr than under us.
        QVERIFY(display.run(QStringLiteral("setxkbmap"), {layout}));
        XInputMonitor monitor;
        QList<uint> seen;
        QVERIFY(monitor.addKeyDownMonitor([&](std::uint32_t code) { seen << code; }) != 0);
        xdotool(QStringList{QStringLiteral("key")} + keys);
        // Waits for the number of codes first, then compares their values and order, so a wrong
        // code fails at once instead of running into the timeout.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), expected.size(), 10000);
        QCOMPARE(seen, expected);
    }

    // Clicks on Orvel's own windows go to Orvel, not to another program; a
    // window that lets input through does not count as Orvel's.
    void ownWindowsAreNotOtherPrograms()
    {
        // Covers x 100 to 300 and y 100 to 250, so the first click at 200,170 lands inside it. The
        // other window covers x 600 to 800 at the same height and gets the click at 700,170; the
        // point 1000,600 is outside both.
        QWidget own;
        own.setGeometry(100, 100, 200, 150);
        own.show();
        QWidget seeThrough(nullptr, Qt::ToolTip | Qt::WindowTransparentForInput);
        seeThrough.setGeometry(600, 100, 200, 150);
        seeThrough.show();
        // Both windows must be on the screen before the clicks, or a click would hit whatever lies
        // at that point instead.
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QVERIFY(QTest::qWaitForWindowExposed(&seeThrough));

        XInputMonitor monitor;
        int releases = 0, keys = 0;
        QVERIFY(monitor.addLeftMouseUpMonitor([&] { ++releases; }) != 0);
        QVERIFY(monitor.addKeyDownMonitor([&](std::uint32_t) { ++keys; }) != 0);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("200"), QStringLiteral("170"), QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        // The key typed after the click has been counted, so a release count of 0 is final and not
        // merely early.
        QTRY_COMPARE_WITH_TIMEOUT(keys, 1, 10000);
        QCOMPARE(releases, 0);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("170"), QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1000"), QStringLiteral("600"), QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        // The counters run on from the first half: the second Escape makes 2 keys, and the two
        // clicks outside the application's own input area make 2 releases.
        QTRY_COMPARE_WITH_TIMEOUT(keys, 2, 10000);
        QCOMPARE(releases, 2);
    }

    // Three handlers are added and the first is removed before any event. The list of calls then
    // shows who ran and in which order for each of two Escape presses.
    void removedMonitorsStopAndHandlersMayChangeTheSet()
    {
        XInputMonitor monitor;
        QList<QString> calls;
        GlobalInputMonitor::Token late = 0;
        const auto removed = monitor.addKeyDownMonitor([&](std::uint32_t) { calls << QStringLiteral("removed"); });
        GlobalInputMonitor::Token once = 0;
        // The lambda captures the token by reference because its value is known only after
        // addKeyDownMonitor() has returned; by the time a key arrives it is set.
        once = monitor.addKeyDownMonitor([&](std::uint32_t) {
            calls << QStringLiteral("once");
            // Removes itself and adds another while being called.
            monitor.removeMonitor(once);
            late = monitor.addKeyDownMonitor([&](std::uint32_t) { calls << QStringLiteral("late"); });
        });
        const auto steady = monitor.addKeyDownMonitor([&](std::uint32_t) { calls << QStringLiteral("steady"); });
        QVERIFY(removed && once && steady);
        monitor.removeMonitor(removed);
        monitor.removeMonitor(123456); // unknown: ignored

        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        // Removing a handler during the event must not make the loop skip steady, and late, added
        // during the same event, must wait for the next one.
        QTRY_COMPARE_WITH_TIMEOUT(calls, (QList<QString>{"once", "steady"}), 10000);
        QVERIFY(late != 0);
        calls.clear();
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        // Now once is gone and late is called after steady, in the order of adding.
        QTRY_COMPARE_WITH_TIMEOUT(calls, (QList<QString>{"steady", "late"}), 10000);
    }

    void worksAgainAfterTheLastMonitorWentAway()
    {
        XInputMonitor monitor;
        int releases = 0;
        // Adds and removes at once, so the set of monitors becomes empty before any event was
        // read.
        monitor.removeMonitor(monitor.addLeftMouseUpMonitor([&] { ++releases; }));
        // A handler that removes the last monitor, itself, while its event is read.
        GlobalInputMonitor::Token token = 0;
        token = monitor.addLeftMouseUpMonitor([&] {
            ++releases;
            monitor.removeMonitor(token);
        });
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QTRY_COMPARE_WITH_TIMEOUT(releases, 1, 10000);

        QList<uint> keys;
        // Added when no monitor is left, so the monitor has to start listening again. The click
        // sent next must not reach the removed handler, and the Escape after it proves that the
        // click has been dealt with.
        QVERIFY(monitor.addKeyDownMonitor([&](std::uint32_t code) { keys << code; }) != 0);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_COMPARE_WITH_TIMEOUT(keys, QList<uint>{53}, 10000);
        QCOMPARE(releases, 1);
    }

    void refusedWithoutDisplay()
    {
        // The results are collected first and compared after DISPLAY is back, because a failing
        // QCOMPARE returns at once and would leave the variable unset for the rest of the program.
        const QByteArray saved = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        XInputMonitor monitor;
        const auto mouse = monitor.addLeftMouseUpMonitor([] {});
        const auto key = monitor.addKeyDownMonitor([](std::uint32_t) {});
        qputenv("DISPLAY", saved);
        QCOMPARE(mouse, 0u);
        QCOMPARE(key, 0u);
    }
};

int main(int argc, char **argv) { return runOnVirtualDisplay<XInputMonitorTest>(argc, argv); }

#include "tst_xinputmonitor.moc"
