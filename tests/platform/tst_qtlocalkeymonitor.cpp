// SPDX-License-Identifier: MIT
#include "X11TestMain.h"

#include "platform/freedesktop/QtLocalKeyMonitor.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

#include <memory>

using namespace orvel;

namespace {

// One of Orvel's own windows, with the keyboard focus.
class KeyRecorder : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

// Keys typed into Orvel's own focused window with xdotool, i.e. as real key
// events from the X server through Qt's xcb platform. Every row ends with a
// key that nothing swallows: once the window has it, every key before it has
// been through the filter.
class QtLocalKeyMonitorTest : public QObject {
    Q_OBJECT
    const XvfbSession &display;
    std::unique_ptr<KeyRecorder> window;

    void type(const QStringList &keys)
    {
        QVERIFY2(display.run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys), "xdotool failed");
    }

public:
    explicit QtLocalKeyMonitorTest(const XvfbSession &session) : display(session) {}

private slots:
    void init()
    {
        window = std::make_unique<KeyRecorder>();
        window->resize(200, 100);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void seesKeysAndSwallowsWhatTheHandlerWants_data()
    {
        QTest::addColumn<bool>("swallowEscape");
        QTest::addColumn<bool>("escapeShortcut");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<uint>>("monitored");
        QTest::addColumn<QList<int>>("delivered");
        QTest::addColumn<int>("shortcutsFired");
        const QList<uint> escapeThenA{53, 0};
        QTest::newRow("Escape swallowed, other keys pass")
            << true << false << QStringList{"Escape", "a"} << escapeThenA << QList<int>{Qt::Key_A} << 0;
        QTest::newRow("nothing swallowed")
            << false << false << QStringList{"Escape", "a"} << escapeThenA << QList<int>{Qt::Key_Escape, Qt::Key_A} << 0;
        QTest::newRow("each press counts once")
            << true << false << QStringList{"Escape", "Escape", "a"} << QList<uint>{53, 53, 0} << QList<int>{Qt::Key_A}
            << 0;
        // A key bound to a shortcut never arrives as a key press; it must be
        // seen (and stoppable) all the same.
        QTest::newRow("Escape shortcut, swallowed")
            << true << true << QStringList{"Escape", "a"} << escapeThenA << QList<int>{Qt::Key_A} << 0;
        QTest::newRow("Escape shortcut, passed on")
            << false << true << QStringList{"Escape", "a"} << escapeThenA << QList<int>{Qt::Key_A} << 1;
    }
    void seesKeysAndSwallowsWhatTheHandlerWants()
    {
        QFETCH(bool, swallowEscape);
        QFETCH(bool, escapeShortcut);
        QFETCH(QStringList, typed);
        QFETCH(QList<uint>, monitored);
        QFETCH(QList<int>, delivered);
        QFETCH(int, shortcutsFired);
        int fired = 0;
        if (escapeShortcut) {
            auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window.get());
            connect(shortcut, &QShortcut::activated, this, [&] { ++fired; });
        }
        QtLocalKeyMonitor monitor;
        QList<uint> seen;
        QVERIFY(monitor.addKeyDownMonitor([&](std::uint32_t code) {
            seen << code;
            return swallowEscape && code == 53;
        }) != 0);

        type(typed);
        QTRY_VERIFY_WITH_TIMEOUT(window->keys.contains(Qt::Key_A), 10000);
        QCOMPARE(seen, monitored);
        QCOMPARE(window->keys, delivered);
        QCOMPARE(fired, shortcutsFired);
    }

    void removedMonitorLetsKeysThrough()
    {
        QtLocalKeyMonitor monitor;
        QList<uint> seen;
        // Swallows one Escape, removing itself while being called.
        LocalKeyMonitor::Token token = 0;
        token = monitor.addKeyDownMonitor([&](std::uint32_t code) {
            seen << code;
            monitor.removeMonitor(token);
            return true;
        });
        QVERIFY(token != 0);
        type({QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("a")});
        QTRY_VERIFY_WITH_TIMEOUT(window->keys.contains(Qt::Key_A), 10000);
        QCOMPARE(seen, QList<uint>{53});
        QCOMPARE(window->keys, (QList<int>{Qt::Key_Escape, Qt::Key_A}));
    }
};

int main(int argc, char **argv) { return runOnVirtualDisplay<QtLocalKeyMonitorTest>(argc, argv); }

#include "tst_qtlocalkeymonitor.moc"
