// SPDX-License-Identifier: MIT
#include "FakeHotkeyFixture.h"

#include <QTest>

using namespace orvel;

using Slot = HotkeyManager::Slot;

// Identifiers are process-wide and never reused, so their exact values are
// only known in a process that has registered nothing yet: this one.
class HotkeyIdentifiersTest : public QObject {
    Q_OBJECT
    FakeHotkeyFixture f;

private slots:
    void firstLaunchThenReRegistration()
    {
        QCOMPARE(nextHotkeyID(), 1u);
        HotkeyManager &manager = f.makeManager();
        manager.registerAll();
        QVERIFY(manager.failed().empty());
        QCOMPARE(manager.hotkeys().at(Slot::interactive)->id(), 1u);
        QCOMPARE(manager.hotkeys().at(Slot::fullScreen)->id(), 2u);

        manager.registerAll();
        QCOMPARE(manager.hotkeys().at(Slot::interactive)->id(), 3u);
        QCOMPARE(manager.hotkeys().at(Slot::fullScreen)->id(), 4u);
        // A press of a dropped registration, arriving late, runs nothing.
        f.registrar().press(1u);
        f.registrar().press(2u);
        QVERIFY(f.presses.isEmpty());
        f.registrar().press(3u);
        f.registrar().press(4u);
        QCOMPARE(f.presses, (QList<Slot>{Slot::interactive, Slot::fullScreen}));
    }

    // A refused attempt spends its identifier too.
    void refusedAttemptsSpendIdentifiers()
    {
        f.reset();
        f.registrar().taken.insert(FakeHotkeyFixture::defaultCombination(Slot::interactive));
        HotkeyManager &manager = f.makeManager();
        manager.registerAll();
        QCOMPARE(manager.hotkeys().count(Slot::interactive), std::size_t(0));
        QCOMPARE(manager.hotkeys().at(Slot::fullScreen)->id(), 6u);
        QCOMPARE(nextHotkeyID(), 7u);
    }
};

QTEST_GUILESS_MAIN(HotkeyIdentifiersTest)
#include "tst_hotkeyidentifiers.moc"
