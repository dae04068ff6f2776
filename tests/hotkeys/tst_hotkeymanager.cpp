// SPDX-License-Identifier: MIT
#include "FakeHotkeyFixture.h"

#include "core/ModifierFlags.h"

#include <QTest>

#include <set>

using namespace orvel;

// Exercises HotkeyManager without a window system: registering, being refused, clearing, reading
// stored shortcuts, and handlers that change or destroy the manager while it is calling them. One
// fixture object serves the whole class, so init() resets it before each test function and each
// data row. A test prepares the settings and the registrar's taken set first, because
// registerAll() depends on both, then presses by identifier or by combination. The handler runs
// before press() returns, so results are compared at once with no waiting.
Q_DECLARE_METATYPE(orvel::ShortcutSlot)

namespace {
using Slot = HotkeyManager::Slot;
using Combination = FakeHotkeyFixture::Combination;
using Slots = std::set<Slot>;
// Carbon modifier bits 4096 + 2048 + 256 = 6400, the number that follows the colon in stored text
// such as "23:6400".
constexpr std::uint32_t controlOptionCommand = carbon::control | carbon::option | carbon::command;
} // namespace

Q_DECLARE_METATYPE(Slots)

// The manager over the in-memory registrar, which answers and delivers
// presses through the same interface the X11 one does. Identifiers are
// compared with the counter read before, since other tests spend some too.
class HotkeyManagerTest : public QObject {
    Q_OBJECT
    FakeHotkeyFixture f;

    // A failing QVERIFY returns only from this helper, so the calling test is marked as failed but
    // carries on with its next line.
    void store(Slot slot, const QString &text) { QVERIFY(SettingsStore::standard().setValue(shortcutKey(slot), text)); }

private slots:
    void init() { f.reset(); }

    void registerAllReplacesEveryRegistration()
    {
        HotkeyManager &manager = f.makeManager();
        QVERIFY(manager.hotkeys().empty());
        QVERIFY(f.registrar().registered.empty());

        // Reading the counter does not spend an identifier. If it reads 5, the first round gets 5
        // and 6 and the second 7 and 8, interactive first each time.
        const std::uint32_t first = nextHotkeyID();
        manager.registerAll();
        QCOMPARE(manager.hotkeys().at(Slot::interactive)->id(), first);
        QCOMPARE(manager.hotkeys().at(Slot::fullScreen)->id(), first + 1);

        manager.registerAll();
        QCOMPARE(manager.hotkeys().at(Slot::interactive)->id(), first + 2);
        QCOMPARE(manager.hotkeys().at(Slot::fullScreen)->id(), first + 3);
        // The old registrations were given back before the new ones were made
        // (the fake refuses a combination it already holds).
        QVERIFY(manager.failed().empty());
        QCOMPARE(f.registrar().registered,
                 (std::map<std::uint32_t, Combination>{{first + 2, FakeHotkeyFixture::defaultCombination(Slot::interactive)},
                                                       {first + 3, FakeHotkeyFixture::defaultCombination(Slot::fullScreen)}}));

        f.registrar().press(first);
        f.registrar().press(first + 1);
        QVERIFY(f.presses.isEmpty());
        // Pressed in the reverse of registration order, so the list shows that each press is
        // routed to its own slot.
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::fullScreen));
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        QCOMPARE(f.presses, (QList<Slot>{Slot::fullScreen, Slot::interactive}));
    }

    void refusedCombinationsLandInFailed_data()
    {
        QTest::addColumn<QString>("storedInteractive");
        QTest::addColumn<QString>("storedFullScreen");
        QTest::addColumn<bool>("takeInteractive");
        QTest::addColumn<bool>("takeFullScreen");
        QTest::addColumn<Slots>("expectedFailed");
        QTest::newRow("interactive taken") << QString() << QString() << true << false << Slots{Slot::interactive};
        QTest::newRow("full screen taken") << QString() << QString() << false << true << Slots{Slot::fullScreen};
        QTest::newRow("both taken") << QString() << QString() << true << true
                                    << Slots{Slot::interactive, Slot::fullScreen};
        // Only a hand-edited settings file can do this; interactive comes first.
        QTest::newRow("both set to one combination") << "23:6400" << "23:6400" << false << false
                                                     << Slots{Slot::fullScreen};
    }
    void refusedCombinationsLandInFailed()
    {
        QFETCH(QString, storedInteractive);
        QFETCH(QString, storedFullScreen);
        QFETCH(bool, takeInteractive);
        QFETCH(bool, takeFullScreen);
        QFETCH(Slots, expectedFailed);
        if (!storedInteractive.isEmpty())
            store(Slot::interactive, storedInteractive);
        if (!storedFullScreen.isEmpty())
            store(Slot::fullScreen, storedFullScreen);
        // Marks as taken what registerAll() is about to ask for, stored or default, so this has to
        // come after the stores above and before the manager registers.
        if (takeInteractive)
            f.registrar().taken.insert(FakeHotkeyFixture::combination(shortcut(Slot::interactive)));
        if (takeFullScreen)
            f.registrar().taken.insert(FakeHotkeyFixture::combination(shortcut(Slot::fullScreen)));

        HotkeyManager &manager = f.makeManager();
        manager.registerAll();
        QCOMPARE(manager.failed(), expectedFailed);
        QList<Slot> working;
        // A refused slot has no entry in hotkeys() at all. The others are collected in allSlots
        // order, which is also the order they are pressed in below, so the list can be compared
        // with f.presses directly.
        for (const Slot slot : HotkeyManager::allSlots) {
            QCOMPARE(manager.hotkeys().count(slot), std::size_t(expectedFailed.count(slot) ? 0 : 1));
            if (!expectedFailed.count(slot))
                working << slot;
        }
        // Each slot that works fires as itself.
        for (const Slot slot : working)
            f.registrar().press(manager.hotkeys().at(slot)->id());
        QCOMPARE(f.presses, working);

        // Once the combination is free again, the next registerAll() forgets the failure.
        f.registrar().taken.clear();
        // Needed for the row that stores 23:6400 twice: clearing taken does not help there, since
        // the two slots would still collide with each other. The defaults differ.
        SettingsStore::standard().remove(keys::shortcutInteractive);
        SettingsStore::standard().remove(keys::shortcutFullScreen);
        manager.registerAll();
        QVERIFY(manager.failed().empty());
        QCOMPARE(manager.hotkeys().size(), std::size_t(2));
    }

    void clearingKeepsFailedAndSilencesBoth()
    {
        f.registrar().taken.insert(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        HotkeyManager &manager = f.makeManager();
        manager.registerAll();
        QCOMPARE(manager.failed(), Slots{Slot::interactive});
        const std::uint32_t fullScreenID = manager.hotkeys().at(Slot::fullScreen)->id();

        manager.clearHotkeys();
        QVERIFY(manager.hotkeys().empty());
        QVERIFY(f.registrar().registered.empty());
        // Clearing is not a new attempt, so the earlier refusal stays on record until
        // registerAll() runs again.
        QCOMPARE(manager.failed(), Slots{Slot::interactive});
        f.registrar().taken.clear();
        // Nothing fires, neither by combination nor by a late identifier.
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::fullScreen));
        f.registrar().press(fullScreenID);
        QVERIFY(f.presses.isEmpty());

        manager.registerAll();
        QVERIFY(manager.failed().empty());
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        QCOMPARE(f.presses, QList<Slot>{Slot::interactive});
    }

    // Text that does not decode to a key code and a nonzero modifier value gives the slot's
    // default: key code 21 for interactive, 23 for full screen, both with modifiers 6400.
    // 4294967296 is 2^32, one more than the largest 32-bit value, so that entry is rejected as a
    // whole. Key code 0 is valid, so "0:768" is kept, 768 being shift 512 plus command 256.
    void registersTheStoredShortcutOrTheDefault_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        const uint shiftCommand = carbon::shift | carbon::command;
        QTest::newRow("interactive, nothing stored") << Slot::interactive << QString() << 21u << uint(controlOptionCommand);
        QTest::newRow("interactive, no modifiers") << Slot::interactive << "21:0" << 21u << uint(controlOptionCommand);
        QTest::newRow("interactive, text") << Slot::interactive << "four" << 21u << uint(controlOptionCommand);
        QTest::newRow("interactive, stored") << Slot::interactive << "0:768" << 0u << shiftCommand;
        QTest::newRow("full screen, one number") << Slot::fullScreen << "23" << 23u << uint(controlOptionCommand);
        QTest::newRow("full screen, overflow") << Slot::fullScreen << "23:4294967296" << 23u
                                               << uint(controlOptionCommand);
        QTest::newRow("full screen, stored") << Slot::fullScreen << "1:768" << 1u << shiftCommand;
    }
    void registersTheStoredShortcutOrTheDefault()
    {
        QFETCH(Slot, slot);
        QFETCH(QString, stored);
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        if (!stored.isNull())
            store(slot, stored);
        HotkeyManager &manager = f.makeManager();
        manager.registerAll();
        QVERIFY(manager.failed().empty());
        QCOMPARE(f.registrar().registered.at(manager.hotkeys().at(slot)->id()), (Combination{keyCode, modifiers}));
        f.registrar().press(Combination{keyCode, modifiers});
        QCOMPARE(f.presses, QList<Slot>{slot});
    }

    // The handler runs from inside the press; what it does to the manager
    // must not pull the ground from under it.
    void handlerMayReRegisterDuringAPress()
    {
        int calls = 0;
        // Built directly, not by makeManager(), because this handler has to replace the very
        // registration being delivered. The manager holds a reference to the local calls until the
        // next init() drops it, so no press may come in between.
        f.manager = std::make_unique<HotkeyManager>([&](Slot) {
            ++calls;
            f.manager->registerAll();
        });
        f.manager->registerAll();
        const std::uint32_t oldID = f.manager->hotkeys().at(Slot::interactive)->id();
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        // The combination is registered again while its press is still being delivered; a count of
        // 2 here would mean that one press had also reached the new registration.
        QCOMPARE(calls, 1);
        QVERIFY(f.manager->hotkeys().at(Slot::interactive)->id() > oldID);
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        QCOMPARE(calls, 2);
    }

    void handlerMayDestroyTheManagerDuringAPress()
    {
        QStringList log;
        const QString note = QStringLiteral("pressed after the manager was gone");
        // note is captured by value, so it lives inside the handler itself. After reset() it can
        // be read only if the code delivering the press keeps the handler alive until it returns;
        // a handler destroyed along with the manager would take note with it.
        f.manager = std::make_unique<HotkeyManager>([&, note](Slot) {
            f.manager.reset();
            // Still its own captures, though the manager that held it is gone.
            log << note;
        });
        f.manager->registerAll();
        f.registrar().press(FakeHotkeyFixture::defaultCombination(Slot::fullScreen));
        QVERIFY(!f.manager);
        QCOMPARE(log, QStringList{note});
        QVERIFY(f.registrar().registered.empty());
    }

    void destroyingTheManagerUnregisters()
    {
        HotkeyManager &manager = f.makeManager();
        manager.registerAll();
        const std::uint32_t id = manager.hotkeys().at(Slot::interactive)->id();
        f.manager.reset();
        QVERIFY(f.registrar().registered.empty());
        // An identifier can outlive its registration, as when a press is already on its way; it
        // must not reach the destroyed manager's handler.
        f.registrar().press(id);
        QVERIFY(f.presses.isEmpty());
    }

    void slotTitles_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::newRow("interactive") << Slot::interactive << "Capture interactive" << "Interactive capture";
        QTest::newRow("full screen") << Slot::fullScreen << "Écran entier" << "Full screen";
    }
    // This program also runs for a French-speaking user (LANGUAGE=fr).
    void slotTitles()
    {
        QFETCH(Slot, slot);
        QFETCH(QString, french);
        QFETCH(QString, english);
        // Only the exact value fr selects the French column; an unset variable, or one such as
        // fr_FR, expects English.
        const bool frenchRun = qEnvironmentVariable("LANGUAGE") == QLatin1String("fr");
        QCOMPARE(slotTitle(slot), frenchRun ? french : english);
    }
};

QTEST_GUILESS_MAIN(HotkeyManagerTest)
#include "tst_hotkeymanager.moc"
