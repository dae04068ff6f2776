// SPDX-License-Identifier: MIT
#include "LayoutPlatform.h"

#include "core/KeyNames.h"
#include "core/Localization.h"
#include "core/Shortcut.h"
#include "core/VirtualKeyMap.h"
#include "platform/x11/XkbKeyLayout.h"

#include <QTest>

using namespace orvel;

// Checks how a key code becomes the text shown to the user. A fixed table in the run's language
// answers first, then the label the installed layout has at the key's evdev position, and "#" with
// the code when neither does. Most tests install a fake or a compiled layout through useLayout and
// compare what keyName or displayString returns. The installed platform outlives the test that set
// it, so a test that depends on the layout installs its own before asking for names. The
// declaration below lets a Shortcut travel in a data column.
Q_DECLARE_METATYPE(orvel::Shortcut)

namespace {

// The labels are keyed by evdev code, while keyName takes virtual key codes: the label for key
// code 0 has to be stored under 30. A code left out of the map is a key without a label.
std::unique_ptr<KeyLayout> fakeLayout(std::map<std::uint32_t, QString> labels)
{
    auto layout = std::make_unique<FakeKeyLayout>();
    layout->labels = std::move(labels);
    return layout;
}

// What a US keyboard prints on a few keys, by evdev code.
std::map<std::uint32_t, QString> usLabels()
{
    // Labels are raw text as a layout gives it, lower-case and unfiltered. The space and carriage
    // return are there on purpose: they sit under keys with fixed names, so a test notices if the
    // layout is asked first.
    return {{30, "a"}, {16, "q"}, {5, "4"}, {6, "5"}, {7, "6"}, {57, " "}, {28, "\r"}, {19, "é"}};
}

// The platform takes ownership of the layout and replaces the one installed before. Installing
// also puts the label lookup back after a test has cleared it.
void useLayout(std::unique_ptr<KeyLayout> layout)
{
    installPlatform(std::make_unique<LayoutPlatform>(std::move(layout)));
}

// The group counts from 0 and picks one of the comma-separated layouts: "us,fr" with group 1 is
// French. A keymap that does not compile ends the whole run, since a null layout would only show
// up later as puzzling names.
std::unique_ptr<KeyLayout> xkbLayout(const char *layout, std::uint32_t group = 0)
{
    XkbKeyLayout::Names names;
    names.layout = layout;
    std::unique_ptr<XkbKeyLayout> keymap = XkbKeyLayout::fromNames(names, group);
    if (!keymap)
        qFatal("xkbcommon could not compile the %s layout", layout);
    return keymap;
}

} // namespace

class KeyNamesTest : public QObject {
    Q_OBJECT

private slots:
    // The right side looks at LANGUAGE alone, so a French run has to be started with that
    // variable. A mismatch here stops the run before any test, because each expected name below
    // depends on the language.
    void initTestCase()
    {
        // The special names are in the run's language; the French run is the
        // same program for a French-speaking user.
        QCOMPARE(uiLanguage() == QLatin1String("fr"), qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("fr")));
    }

    void specialNames_data()
    {
        // Qt Test checks that a streamed value has exactly the column's type, hence the u suffix
        // on the key codes.
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("space") << 49u << QStringLiteral("Space") << QStringLiteral("Espace");
        QTest::newRow("return") << 36u << QStringLiteral("Return") << QStringLiteral("Entrée");
        QTest::newRow("tab") << 48u << QStringLiteral("Tab") << QStringLiteral("Tab");
        QTest::newRow("delete") << 51u << QStringLiteral("Backspace") << QStringLiteral("Retour arrière");
        QTest::newRow("forward delete") << 117u << QStringLiteral("Delete") << QStringLiteral("Suppr");
        QTest::newRow("escape") << 53u << QStringLiteral("Esc") << QStringLiteral("Échap");
        QTest::newRow("help, at the insert position") << 114u << QStringLiteral("Insert") << QStringLiteral("Inser");
        QTest::newRow("home") << 115u << QStringLiteral("Home") << QStringLiteral("Début");
        QTest::newRow("end") << 119u << QStringLiteral("End") << QStringLiteral("Fin");
        QTest::newRow("page up") << 116u << QStringLiteral("Page Up") << QStringLiteral("Page préc.");
        QTest::newRow("page down") << 121u << QStringLiteral("Page Down") << QStringLiteral("Page suiv.");
        QTest::newRow("left") << 123u << QStringLiteral("Left") << QStringLiteral("Gauche");
        QTest::newRow("right") << 124u << QStringLiteral("Right") << QStringLiteral("Droite");
        QTest::newRow("up") << 126u << QStringLiteral("Up") << QStringLiteral("Haut");
        QTest::newRow("down") << 125u << QStringLiteral("Down") << QStringLiteral("Bas");
        // Index i holds the key code of F(i+1): F1 is 122, F5 is 96, F20 is 90. The codes follow
        // no numeric order, so they cannot be computed from the number.
        const uint functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                     103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
        // These 20 rows and the 15 above make up the 35 entries that tablesHoldOnlyTheSpecialKeys
        // counts.
        for (int i = 0; i < 20; ++i) {
            const QString name = QStringLiteral("F%1").arg(i + 1);
            QTest::newRow(qPrintable(name)) << functionKeys[i] << name << name;
        }
    }
    void specialNames()
    {
        QFETCH(uint, keyCode);
        QFETCH(QString, english);
        QFETCH(QString, french);
        const QString expected = uiLanguage() == QLatin1String("fr") ? french : english;
        // A code missing from the table makes at() throw, so it cannot pass for an empty name.
        QCOMPARE(specialKeyNames().at(keyCode), expected);
        // The fixed name follows the run's language, and wins over the layout.
        useLayout(fakeLayout(usLabels()));
        // For space and return the fake layout has labels of its own, " " and "\r", so these two
        // rows fail if the layout is asked before the table.
        QCOMPARE(keyName(keyCode), expected);
    }

    void tablesHoldOnlyTheSpecialKeys()
    {
        const KeyNameTable names = specialKeyNames();
        // A key added to the table has to be counted here and given a row in specialNames_data.
        QCOMPARE(names.size(), 35u);
        for (const auto &[code, name] : names)
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(code)));
        // A fixed name wins over the layout, so an entry for one of these would freeze it: key
        // code 0 would read "A" even on a French keyboard, where that position types Q.
        for (uint letterOrDigit : {0u, 12u, 18u, 21u, 23u, 29u, 82u})
            QVERIFY(!names.count(letterOrDigit));
    }

    void namesFromTheLayout_data()
    {
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<QString>("expected");
        // Key code 0 is a real key, so zero must not be taken for "no key".
        QTest::newRow("A key") << 0u << QStringLiteral("A");
        QTest::newRow("Q key") << 12u << QStringLiteral("Q");
        QTest::newRow("4 key") << 21u << QStringLiteral("4");
        QTest::newRow("5 key") << 23u << QStringLiteral("5");
        QTest::newRow("6 key") << 22u << QStringLiteral("6");
        // Key code 15 sits at evdev 19, where the fake layout has "é"; the name is its upper-case
        // form.
        QTest::newRow("accented letter upper-cased") << 15u << QStringLiteral("É");
        // This key has an evdev position, 31, but the fake layout has no label there. The next row
        // has no position at all; both end in the same fallback.
        QTest::newRow("key without a label") << 1u << QStringLiteral("#1");
        QTest::newRow("key with no evdev position") << 200u << QStringLiteral("#200");
        // 65536 cut to 16 bits would be 0 and come out as "A".
        QTest::newRow("beyond 16 bits") << 65536u + 0u << QStringLiteral("#65536");
        // Passing through a signed 32-bit integer would turn this code into "#-1".
        QTest::newRow("largest code") << 4294967295u << QStringLiteral("#4294967295");
    }
    void namesFromTheLayout()
    {
        QFETCH(uint, keyCode);
        QFETCH(QString, expected);
        useLayout(fakeLayout(usLabels()));
        QCOMPARE(keyName(keyCode), expected);
    }

    // Upper-casing may lengthen a label, as "ß" becomes "SS", and must not follow the user's
    // locale: Turkish rules would turn "i" into a dotted capital.
    void upperCasingIsUnicodeNotLocale()
    {
        useLayout(fakeLayout({{30, "ß"}, {31, "i"}}));
        QCOMPARE(keyName(0), QStringLiteral("SS"));
        QCOMPARE(keyName(1), QStringLiteral("I"));
    }

    // An empty label counts as no label, so key code 0 falls back to "#0" just as key code 21,
    // which has no entry, falls back to "#21". The fixed names need no layout.
    void noUsableLayout()
    {
        useLayout(fakeLayout({{30, ""}}));
        QCOMPARE(keyName(0), QStringLiteral("#0"));
        QCOMPARE(keyName(21), QStringLiteral("#21"));
        QCOMPARE(keyName(49), uiLanguage() == QLatin1String("fr") ? QStringLiteral("Espace") : QStringLiteral("Space"));
    }

    // Without a backend, nothing tells what the layout prints: the fixed names
    // and the fallback remain.
    void noLayoutLookup()
    {
        useLayout(fakeLayout(usLabels()));
        QCOMPARE(keyName(0), QStringLiteral("A"));
        // Only the lookup goes; the platform installed above stays. The second useLayout must
        // bring the lookup back, which the last comparison confirms.
        setLayoutLabelLookup(nullptr);
        QCOMPARE(keyName(0), QStringLiteral("#0"));
        QCOMPARE(keyName(53), uiLanguage() == QLatin1String("fr") ? QStringLiteral("Échap") : QStringLiteral("Esc"));
        useLayout(fakeLayout(usLabels()));
        QCOMPARE(keyName(0), QStringLiteral("A"));
    }

    void displayStrings_data()
    {
        QTest::addColumn<Shortcut>("shortcut");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        // The digits come from the fake layout, at evdev 5 and 6; the French names differ only
        // where a modifier or a special key has a translation.
        QTest::newRow("interactive default") << defaultShortcut(ShortcutSlot::interactive)
                                             << QStringLiteral("Ctrl+Alt+Super+4") << QStringLiteral("Ctrl+Alt+Super+4");
        QTest::newRow("full-screen default") << defaultShortcut(ShortcutSlot::fullScreen)
                                             << QStringLiteral("Ctrl+Alt+Super+5") << QStringLiteral("Ctrl+Alt+Super+5");
        // The rows together give the modifier bits: 0x0200 is Shift, 0x1000 Ctrl, 0x0800 Alt and
        // 0x0100 Super. 0x1B00 is all four, and they print in the fixed order Ctrl, Alt, Shift,
        // Super, whatever their bit order.
        QTest::newRow("shift space") << Shortcut{49, 0x0200} << QStringLiteral("Shift+Space")
                                     << QStringLiteral("Maj+Espace");
        QTest::newRow("all modifiers, letter") << Shortcut{0, 0x1B00} << QStringLiteral("Ctrl+Alt+Shift+Super+A")
                                               << QStringLiteral("Ctrl+Alt+Maj+Super+A");
        QTest::newRow("escape") << Shortcut{53, 0x1000} << QStringLiteral("Ctrl+Esc") << QStringLiteral("Ctrl+Échap");
        QTest::newRow("function key") << Shortcut{96, 0x1800} << QStringLiteral("Ctrl+Alt+F5")
                                      << QStringLiteral("Ctrl+Alt+F5");
        QTest::newRow("unnamed key") << Shortcut{200, 0x1100} << QStringLiteral("Ctrl+Super+#200")
                                     << QStringLiteral("Ctrl+Super+#200");
    }
    void displayStrings()
    {
        QFETCH(Shortcut, shortcut);
        QFETCH(QString, english);
        QFETCH(QString, french);
        useLayout(fakeLayout(usLabels()));
        QCOMPARE(displayString(shortcut), uiLanguage() == QLatin1String("fr") ? french : english);
    }

    // Keys are positions: the evdev code of a virtual key code is where it sits.
    void positionalTable_data()
    {
        QTest::addColumn<uint>("keyCode");
        // -1 stands for a key code that has no evdev position.
        QTest::addColumn<int>("evdev");
        QTest::newRow("A") << 0u << 30;
        QTest::newRow("Q") << 12u << 16;
        QTest::newRow("4") << 21u << 5;
        // Key codes 23 and 22 run against the digits: 23 is the 5 key and 22 the 6 key, while
        // evdev numbers them in order, 6 and 7.
        QTest::newRow("5") << 23u << 6;
        QTest::newRow("6") << 22u << 7;
        QTest::newRow("0") << 29u << 11;
        QTest::newRow("grave") << 50u << 41;
        QTest::newRow("ISO extra key") << 10u << 86;
        QTest::newRow("space") << 49u << 57;
        QTest::newRow("keypad 7") << 89u << 71;
        QTest::newRow("keypad 8") << 91u << 72;
        QTest::newRow("F5") << 96u << 63;
        QTest::newRow("F13") << 105u << 183;
        QTest::newRow("up") << 126u << 103;
        QTest::newRow("fn has no PC key") << 63u << -1;
        QTest::newRow("unused code") << 127u << -1;
    }
    void positionalTable()
    {
        QFETCH(uint, keyCode);
        QFETCH(int, evdev);
        const std::optional<std::uint32_t> code = evdevCode(keyCode);
        QCOMPARE(code ? int(*code) : -1, evdev);
        // The reverse table is only asked for codes that exist in the forward one.
        if (code)
            QCOMPARE(virtualKeyCode(*code), std::optional<std::uint32_t>(keyCode));
    }

    // Also shows that no two key codes share an evdev code: the reverse lookup could give back
    // only one of them, and the other would fail here.
    void everyMappedKeyMapsBack()
    {
        for (std::uint32_t vk = 0; vk < 256; ++vk)
            if (const std::optional<std::uint32_t> evdev = evdevCode(vk))
                QCOMPARE(virtualKeyCode(*evdev), std::optional<std::uint32_t>(vk));
    }

    // A real xkbcommon keymap, compiled from names: no X server involved.
    void xkbLayouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<QString>("expected");
        // Expected text is taken as QString so that literals such as "É" are read as UTF-8; the
        // layout name is plain ASCII.
        auto row = [](const char *name, const char *layout, uint group, uint keyCode, const QString &expected) {
            QTest::newRow(name) << QString::fromLatin1(layout) << group << keyCode << expected;
        };
        row("fr: A position is Q", "fr", 0, 0, "Q");
        row("fr: Q position is A", "fr", 0, 12, "A");
        row("fr: W position is Z", "fr", 0, 13, "Z");
        row("fr: Z position is W", "fr", 0, 6, "W");
        row("fr: semicolon position is M", "fr", 0, 41, "M");
        row("fr: M position is comma", "fr", 0, 46, ",");
        row("fr: 4 position is apostrophe", "fr", 0, 21, "'");
        row("fr: 1 position is ampersand", "fr", 0, 18, "&");
        row("fr: 2 position is e acute, upper-cased", "fr", 0, 19, "É");
        // A dead key types nothing by itself, yet the user needs to see which key it is.
        row("fr: dead circumflex shows its accent", "fr", 0, 33, "^");
        row("fr: space keeps its fixed name", "fr", 0, 49, uiLanguage() == QLatin1String("fr") ? "Espace" : "Space");
        // The digit is expected although no Num Lock state is given to the layout.
        row("fr: keypad 1 is its digit", "fr", 0, 83, "1");
        row("fr: keypad multiply", "fr", 0, 67, "*");
        // Keypad enter has no entry in the fixed table, unlike Return, and its control character
        // is no label, so the number remains.
        row("fr: keypad enter types nothing visible", "fr", 0, 76, "#76");
        row("us: A", "us", 0, 0, "A");
        row("us: 4", "us", 0, 21, "4");
        row("us: 5", "us", 0, 23, "5");
        row("us: grave", "us", 0, 50, "`");
        row("de: Y position is Z", "de", 0, 16, "Z");
        row("us,fr second group", "us,fr", 1, 0, "Q");
        row("us,fr first group", "us,fr", 0, 0, "A");
        // With two layouts, group 2 wraps to group 0, the US one.
        row("group beyond the layouts wraps", "us,fr", 2, 0, "A");
    }
    void xkbLayouts()
    {
        QFETCH(QString, layout);
        QFETCH(uint, group);
        QFETCH(uint, keyCode);
        QFETCH(QString, expected);
        useLayout(xkbLayout(qPrintable(layout), group));
        QCOMPARE(keyName(keyCode), expected);
    }

    // Asks the layout directly, by evdev code and without a platform. The "q" stays lower-case
    // because upper-casing is done by keyName, and text that cannot be seen comes back as no
    // label.
    void xkbLabelsAreRawText()
    {
        const std::unique_ptr<KeyLayout> fr = xkbLayout("fr");
        QCOMPARE(fr->label(30), std::optional<QString>(QStringLiteral("q")));
        QCOMPARE(fr->label(28), std::nullopt); // Return types a control character
        QCOMPARE(fr->label(1), std::nullopt);  // Escape
        QCOMPARE(fr->label(14), std::nullopt); // Backspace
        QCOMPARE(fr->label(59), std::nullopt); // F1 types nothing
        QCOMPARE(fr->label(57), std::nullopt); // space is blank
        QCOMPARE(fr->label(0xFFFF), std::nullopt);
        // Cut to 16 bits this would be 0; codes outside the keymap have to give no label.
        QCOMPARE(fr->label(0x10000), std::nullopt);
    }

    // A layout that does not compile is reported as a null pointer, which callers have to check
    // before use.
    void unknownLayoutDoesNotCompile()
    {
        XkbKeyLayout::Names names;
        names.layout = "no-such-layout";
        QVERIFY(!XkbKeyLayout::fromNames(names));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(KeyNamesTest)
#include "tst_keynames.moc"
