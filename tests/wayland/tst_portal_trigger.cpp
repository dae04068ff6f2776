// SPDX-License-Identifier: MIT
// The stored form (key position + Carbon bits) as the GlobalShortcuts portal
// parses it, and the portal's trigger descriptions read back.
#include "core/ModifierFlags.h"
#include "platform/wayland/portal/PortalTrigger.h"

#include <QtTest>

using namespace orvel;

namespace {
// Expected as CTRL+ALT+LOGO in the portal's text and as Ctrl+Alt+Super in the display form.
constexpr std::uint32_t controlOptionCommand = carbon::control | carbon::option | carbon::command;
}

// Both tests are tables over plain function calls and start no session. The first checks what
// portalTrigger() makes of a key code and modifier bits; the second passes such a trigger to
// describesTrigger() with a desktop's wording and checks the yes or no.
class TestPortalTrigger : public QObject {
    Q_OBJECT
private slots:
    // An empty text marks a row whose combination must give no trigger at all.
    void convertsStoredShortcuts_data()
    {
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("display");
        QTest::newRow("digit") << 21u << uint(controlOptionCommand) << "CTRL+ALT+LOGO+4" << "Ctrl+Alt+Super+4";
        // Key code 0 is a real key, the letter a, so zero cannot stand for "no key". Shift comes
        // before the logo key whichever way the bits are combined.
        QTest::newRow("letter, lower-case keysym")
            << 0u << uint(carbon::command | carbon::shift) << "SHIFT+LOGO+a" << "Shift+Super+A";
        // The portal's text needs the keysym name, while the display form shows the printed
        // character.
        QTest::newRow("punctuation by keysym name") << 27u << uint(carbon::option) << "ALT+minus" << "Alt+-";
        QTest::newRow("named key") << 116u << uint(carbon::control) << "CTRL+Prior" << "Ctrl+PgUp";
        QTest::newRow("function key") << 122u << uint(carbon::control | carbon::shift) << "CTRL+SHIFT+F1"
                                      << "Ctrl+Shift+F1";
        QTest::newRow("caps lock bit dropped")
            << 49u << uint(carbon::control | carbon::alphaLock) << "CTRL+space" << "Ctrl+Space";
        QTest::newRow("no modifier") << 21u << 0u << QString() << QString();
        // The caps lock bit is dropped before modifiers are required, so alone it counts as none.
        QTest::newRow("only caps lock") << 21u << uint(carbon::alphaLock) << QString() << QString();
        QTest::newRow("a modifier key") << 55u << uint(carbon::control) << QString() << QString();
        QTest::newRow("no PC key") << 0xffffu << uint(carbon::control) << QString() << QString();
    }
    // For the digit row the id expected at the end is "ctrl-alt-logo-4": the text in lower case
    // with each plus turned into a hyphen.
    void convertsStoredShortcuts()
    {
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, display);
        const std::optional<PortalTrigger> trigger = portalTrigger(keyCode, modifiers);
        QCOMPARE(trigger.has_value(), !text.isEmpty());
        // A refused row is done here; the checks below would dereference an empty optional.
        if (!trigger)
            return;
        QCOMPARE(trigger->text, text);
        QCOMPARE(trigger->display, display);
        // The id names the combination, so one combination is always one id.
        QCOMPARE(trigger->id, text.toLower().replace(u'+', u'-'));
    }

    void readsTriggerDescriptions_data()
    {
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("describes");
        // KDE describes a bound shortcut as QKeySequence's native text.
        QTest::newRow("kde") << 21u << uint(controlOptionCommand) << "Meta+Ctrl+Alt+4" << true;
        QTest::newRow("super spelled out") << 21u << uint(controlOptionCommand) << "Ctrl+Alt+Super+4" << true;
        // One match in the comma-separated list is enough: the F9 entry fails, the second one
        // fits.
        QTest::newRow("one of several") << 21u << uint(controlOptionCommand) << "Ctrl+Shift+F9, Meta+Ctrl+Alt+4"
                                        << true;
        QTest::newRow("unbound") << 21u << uint(controlOptionCommand) << "" << false;
        QTest::newRow("another key") << 21u << uint(controlOptionCommand) << "Meta+Ctrl+Alt+5" << false;
        // Modifiers must match exactly. This row lacks Meta and the next adds Shift, and both must
        // be turned down.
        QTest::newRow("fewer modifiers") << 21u << uint(controlOptionCommand) << "Ctrl+Alt+4" << false;
        QTest::newRow("more modifiers") << 21u << uint(controlOptionCommand) << "Meta+Ctrl+Alt+Shift+4" << false;
        QTest::newRow("qt's name of a key") << 116u << uint(carbon::control) << "Ctrl+PgUp" << true;
        QTest::newRow("xkb's name of a key") << 116u << uint(carbon::control) << "Ctrl+Prior" << true;
        // The last hyphen is the key itself, matching the keysym name minus.
        QTest::newRow("printed punctuation") << 27u << uint(carbon::option) << "Alt+-" << true;
        // GNOME: GTK accelerators inside a sentence of the user's language.
        QTest::newRow("gnome") << 21u << uint(controlOptionCommand) << "Press <Control><Alt><Super>4" << true;
        // Primary counts as Control, and the words around the accelerator play no part in the
        // match.
        QTest::newRow("gnome, translated") << 21u << uint(controlOptionCommand)
                                           << "Appuyez sur <Primary><Alt><Super>4" << true;
        QTest::newRow("gnome, another key") << 21u << uint(controlOptionCommand) << "Press <Control><Alt><Super>5"
                                            << false;
        QTest::newRow("gnome, fewer modifiers") << 21u << uint(controlOptionCommand) << "Press <Control><Super>4"
                                                << false;
        // Each accelerator is judged by itself: Alt with F1 does not fit, Control with Prior does.
        QTest::newRow("gnome, one of two") << 116u << uint(carbon::control) << "Press <Alt>F1 or <Control>Prior"
                                           << true;
        // Skipping the unknown Hyper would leave Control and 4, which is the asked combination, so
        // an unknown modifier has to spoil the match.
        QTest::newRow("gnome, an unknown modifier") << 21u << uint(carbon::control) << "Press <Hyper><Control>4"
                                                    << false;
    }
    void readsTriggerDescriptions()
    {
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        QFETCH(QString, description);
        QFETCH(bool, describes);
        const std::optional<PortalTrigger> trigger = portalTrigger(keyCode, modifiers);
        // Every row must hold a combination that converts, since a refused one would leave nothing
        // to compare with the description.
        QVERIFY(trigger);
        QCOMPARE(describesTrigger(description, *trigger), describes);
    }
};

QTEST_GUILESS_MAIN(TestPortalTrigger)
#include "tst_portal_trigger.moc"
