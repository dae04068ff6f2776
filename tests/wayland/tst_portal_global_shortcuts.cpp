// SPDX-License-Identifier: MIT
// Global hotkeys through the GlobalShortcuts portal of a real headless KWin,
// pressed as a keyboard would through KWin's fake input.
#include "FakeKeys.h"
#include "WaylandSession.h"
#include "core/ModifierFlags.h"
#include "platform/wayland/portal/PortalGlobalShortcuts.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QtTest>

#include <linux/input-event-codes.h>
#include <signal.h>

using namespace orvel;

namespace {
// Every registration here uses this mask, except the row that asks for no modifier.
constexpr std::uint32_t controlOptionCommand = carbon::control | carbon::option | carbon::command;
constexpr std::uint32_t keyCode4 = 21, keyCode5 = 23, keyCode6 = 22;
// The evdev side of controlOptionCommand, with command pressed as the Meta key. The two must name
// the same modifiers, or a pressed chord matches no registered hotkey.
const std::vector<std::uint32_t> held{KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA};

std::vector<std::uint32_t> withHeld(std::uint32_t key)
{
    std::vector<std::uint32_t> chord = held;
    chord.push_back(key);
    return chord;
}
} // namespace

// One compositor session and one fake keyboard serve the whole run, while each test gets its own
// registrar. A test registers hotkeys, presses evdev chords and waits for the ids that the press
// handler appends to presses.
class TestPortalGlobalShortcuts : public QObject {
    Q_OBJECT
    std::unique_ptr<WaylandSession> session;
    // Declared after session, so it is also destroyed before it if cleanupTestCase() does not get
    // that far.
    std::unique_ptr<FakeKeys> keys;
    std::unique_ptr<PortalGlobalShortcuts> registrar;
    QList<std::uint32_t> presses;

    // A failed QVERIFY records the failure but returns only from this helper, so the calling test
    // runs on.
    void press(std::uint32_t key) { QVERIFY(keys->chord(withHeld(key))); }

private slots:
    void initTestCase()
    {
        // KWin offers fake input only to executables a desktop entry names.
        WaylandSession::Options options;
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        session = std::make_unique<WaylandSession>(options);
        QVERIFY2(session->ok(), qPrintable(session->error()));
        std::string why;
        keys = FakeKeys::connect(why);
        QVERIFY2(keys, why.c_str());
    }
    void init()
    {
        presses.clear();
        registrar = std::make_unique<PortalGlobalShortcuts>();
        registrar->setPressHandler([this](std::uint32_t id) { presses << id; });
    }
    // Runs after failed tests too, so the next test can reuse ids such as 1.
    void cleanup() { registrar.reset(); }
    void cleanupTestCase()
    {
        keys.reset();
        session.reset();
    }

    void pressFiresTheRegisteredId()
    {
        QVERIFY(registrar->registerHotkey(7, keyCode4, controlOptionCommand));
        press(KEY_4);
        // The press comes back through the event loop, which this macro keeps running while it
        // waits.
        QTRY_COMPARE(presses, QList<std::uint32_t>{7});
    }

    // What the manager does on every settings change: drop both, register
    // both anew under new ids, one of them on another key.
    void registeringAgainFiresOnceUnderTheNewId()
    {
        QVERIFY(registrar->registerHotkey(1, keyCode4, controlOptionCommand));
        QVERIFY(registrar->registerHotkey(2, keyCode5, controlOptionCommand));
        registrar->unregisterHotkey(1);
        registrar->unregisterHotkey(2);
        QVERIFY(registrar->registerHotkey(3, keyCode4, controlOptionCommand));
        QVERIFY(registrar->registerHotkey(4, keyCode6, controlOptionCommand));
        press(KEY_4);
        // The dropped combination must stay silent; the last press shows the
        // earlier ones have all arrived.
        press(KEY_5);
        press(KEY_6);
        // If the dropped 5 still fired, the list would gain a 2 between 3 and 4, and this count or
        // the comparison below would fail.
        QTRY_COMPARE(presses.size(), 2);
        QCOMPARE(presses, (QList<std::uint32_t>{3, 4}));
    }

    void refusedRegistrationsLeaveTheOthersBound_data()
    {
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        QTest::newRow("the same combination again") << uint(keyCode4) << uint(controlOptionCommand);
        QTest::newRow("no PC key") << 0xffffu << uint(controlOptionCommand);
        // Uses key 5, which is not registered, so only the missing modifier can cause the refusal.
        QTest::newRow("no modifier") << uint(keyCode5) << 0u;
    }
    void refusedRegistrationsLeaveTheOthersBound()
    {
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        QVERIFY(registrar->registerHotkey(1, keyCode4, controlOptionCommand));
        QVERIFY(!registrar->registerHotkey(2, keyCode, modifiers));
        press(KEY_4);
        QTRY_COMPARE(presses, QList<std::uint32_t>{1});
    }

    void portalRestartKeepsTheShortcuts()
    {
        QVERIFY(registrar->registerHotkey(5, keyCode4, controlOptionCommand));
        QDBusConnectionInterface *busInterface = QDBusConnection::sessionBus().interface();
        const uint pid = busInterface->servicePid(QStringLiteral("org.freedesktop.portal.Desktop"));
        // A failed lookup yields 0, and kill() with pid 0 would signal the test's own process
        // group.
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGTERM), 0);
        // Back once a new portal answers with the shortcut bound again.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            // The old process may still own the name for a moment, and between the two owners the
            // lookup gives 0, so both conditions are needed.
            const uint now = busInterface->servicePid(QStringLiteral("org.freedesktop.portal.Desktop"));
            return now > 0 && now != pid;
        }(), 10000);
        // Each try presses again, because a press made before the shortcut is bound again is lost.
        // Several tries may get through, hence contains() and not an exact list.
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            press(KEY_4);
            return presses.contains(5);
        }(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestPortalGlobalShortcuts)
#include "tst_portal_global_shortcuts.moc"
