// SPDX-License-Identifier: MIT
#include "X11TestMain.h"
#include "X11Peer.h"

#include "core/SettingsStore.h"
#include "core/Settings.h"
#include "hotkeys/HotkeyManager.h"

#include <QList>

#include <memory>
#include <set>

using namespace orvel;

namespace {
using Slot = HotkeyManager::Slot;
using Slots = std::set<Slot>;
} // namespace

// Checks against a real X server that the manager's key grabs exclude other clients, are given
// back, and fire on actual key presses. The peer takes or probes combinations over its own
// connection, while xdotool sends the keys from a separate process. Presses therefore reach the
// handler later, through the event loop, and tests poll the presses list for up to ten seconds
// instead of comparing it at once.
Q_DECLARE_METATYPE(orvel::ShortcutSlot)

// The manager through the program's own X11 backend, on a private display
// where another client plays the program that got there first.
class HotkeysX11Test : public QObject {
    Q_OBJECT
    const XvfbSession &display;
    X11Peer peer;
    std::unique_ptr<HotkeyManager> manager;
    QList<Slot> presses;

    void press(const QString &keys)
    {
        QVERIFY2(display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}), qPrintable(keys));
    }
    HotkeyManager &makeManager()
    {
        manager = std::make_unique<HotkeyManager>([this](Slot slot) { presses << slot; });
        return *manager;
    }

public:
    explicit HotkeysX11Test(const XvfbSession &session) : display(session) {}

private slots:
    // The peer's other methods use its connection without checking it. A failure here makes QtTest
    // skip the test functions, so none of them runs with a null connection.
    void initTestCase() { QVERIFY(peer.ok()); }

    // Runs after a failed test or data row as well, so a grab or stored shortcut left behind by an
    // early return cannot affect the next one.
    void cleanup()
    {
        manager.reset();
        presses.clear();
        peer.ungrabAll();
        SettingsStore::standard().remove(keys::shortcutInteractive);
        SettingsStore::standard().remove(keys::shortcutFullScreen);
    }

    void shortcutTakenByAnotherProgram()
    {
        QVERIFY(peer.grab(X11Peer::key4, X11Peer::controlOptionCommand));
        HotkeyManager &hotkeys = makeManager();
        hotkeys.registerAll();
        QCOMPARE(hotkeys.failed(), Slots{Slot::interactive});
        QCOMPARE(hotkeys.hotkeys().count(Slot::interactive), std::size_t(0));

        press(QStringLiteral("ctrl+alt+super+5"));
        QTRY_COMPARE_WITH_TIMEOUT(presses, QList<Slot>{Slot::fullScreen}, 10000);

        // The other program quits; the next registration gets it.
        peer.ungrabAll();
        hotkeys.registerAll();
        QVERIFY(hotkeys.failed().empty());
        press(QStringLiteral("ctrl+alt+super+4"));
        // presses is not cleared in between, so the earlier full screen press still leads the
        // list.
        QTRY_COMPARE_WITH_TIMEOUT(presses, (QList<Slot>{Slot::fullScreen, Slot::interactive}), 10000);
    }

    void clearingGivesBothCombinationsBack()
    {
        HotkeyManager &hotkeys = makeManager();
        hotkeys.registerAll();
        QVERIFY(!peer.isFree(X11Peer::key4, X11Peer::controlOptionCommand));
        QVERIFY(!peer.isFree(X11Peer::key5, X11Peer::controlOptionCommand));
        hotkeys.clearHotkeys();
        // Asked once, without retrying, over another connection: the release must have reached the
        // server by the time clearHotkeys() returns. isFree() gives back what it takes, which
        // leaves both combinations available to the registerAll() below.
        QVERIFY(peer.isFree(X11Peer::key4, X11Peer::controlOptionCommand));
        QVERIFY(peer.isFree(X11Peer::key5, X11Peer::controlOptionCommand));
        hotkeys.registerAll();
        press(QStringLiteral("ctrl+alt+super+5"));
        QTRY_COMPARE_WITH_TIMEOUT(presses, QList<Slot>{Slot::fullScreen}, 10000);
    }

    // The number after the colon is the sum of the modifier bits: 4608 is control 4096 plus shift
    // 512, and 2048 is option, sent as alt. The text "5" has no second number.
    void storedShortcutsFire_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("keys");
        QTest::newRow("interactive default") << Slot::interactive << QString() << "ctrl+alt+super+4";
        QTest::newRow("full screen default") << Slot::fullScreen << QString() << "ctrl+alt+super+5";
        QTest::newRow("undecodable, so the default") << Slot::fullScreen << "5" << "ctrl+alt+super+5";
        // Ctrl+Shift+A: shift, and a letter key by its position.
        QTest::newRow("control shift A") << Slot::interactive << "0:4608" << "ctrl+shift+a";
        // Alt+F5: a function key.
        QTest::newRow("option F5") << Slot::fullScreen << "96:2048" << "alt+F5";
    }
    void storedShortcutsFire()
    {
        QFETCH(Slot, slot);
        QFETCH(QString, stored);
        QFETCH(QString, keys);
        if (!stored.isNull())
            QVERIFY(SettingsStore::standard().setValue(shortcutKey(slot), stored));
        HotkeyManager &hotkeys = makeManager();
        hotkeys.registerAll();
        QVERIFY(hotkeys.failed().empty());
        press(keys);
        QTRY_COMPARE_WITH_TIMEOUT(presses, QList<Slot>{slot}, 10000);
    }
};

// The test object needs a running session for its constructor, whereas the QTEST_MAIN macros
// create theirs without arguments.
int main(int argc, char **argv) { return runOnVirtualDisplay<HotkeysX11Test>(argc, argv); }

#include "tst_hotkeys_x11.moc"
