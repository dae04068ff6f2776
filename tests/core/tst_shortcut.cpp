// SPDX-License-Identifier: MIT
#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Shortcut.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvel;

// Checks how a shortcut, a key code plus a set of modifier bits, is read from and written to text
// such as "21:6400", judged for faults, kept per slot in the settings store, and translated
// between the Carbon, Cocoa and Qt modifier encodings. Most tests are table driven: a function
// ending in _data fills rows, and its partner fetches one row and compares. The settings store is
// the state the tests share, so its file is removed before each row runs. The metatype
// declarations let the project's types and the optional string travel through QTest columns, which
// hold their values as QVariant.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(orvel::Shortcut)
Q_DECLARE_METATYPE(orvel::ShortcutSlot)

namespace QTest {
// QCOMPARE uses this to print both values when two shortcuts differ. The result must come from
// new[], as qstrdup provides, because QTest frees it with delete[]. The specialization has to
// stand before the first comparison that would instantiate the generic template.
template <>
char *toString(const orvel::Shortcut &s)
{
    return qstrdup(qPrintable(storageString(s)));
}
} // namespace QTest

namespace {
// 0x1000 control + 0x0800 option + 0x0100 command = 0x1900, which is 6400 in decimal, the number
// in the stored strings below.
constexpr std::uint32_t controlOptionCommand = 0x1900;
}

// QTest finds the tests through the meta-object, so a test must be a private slot, and a data
// function must keep its partner's name plus _data. The temporary directory is a member so that it
// outlives every test and is deleted with the test object.
class ShortcutTest : public QObject {
    Q_OBJECT
    QTemporaryDir config;

private slots:
    void initTestCase()
    {
        // This comes before the first use of the settings store, so that a configuration path
        // taken from the XDG variable points into the temporary directory and not at the user's
        // own settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        registerDefaultSettings();
    }

    // Runs before every test function and every data row. The result is ignored because the file
    // may not exist yet. Later tests depend on it: setShortcutWritesItsSlotOnly expects no
    // interactive entry, although slotReaders has stored some.
    void init() { QFile::remove(SettingsStore::standard().filePath()); }

    void parse_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        // The streamed types must match the column types exactly, hence the explicit optional and
        // the uint parameters. fromUtf8 keeps the full-width digits of a later row intact.
        auto valid = [](const char *name, const char *text, uint key, uint mods) {
            QTest::newRow(name) << std::optional<QString>(QString::fromUtf8(text)) << true << key << mods;
        };
        auto invalid = [](const char *name, const char *text) {
            QTest::newRow(name) << std::optional<QString>(QString::fromUtf8(text)) << false << 0u << 0u;
        };
        valid("interactive default", "21:6400", 21, controlOptionCommand);
        valid("full-screen default", "23:6400", 23, controlOptionCommand);
        // Empty pieces between colons are skipped, so "21::6400" still counts as two numbers. Two
        // numbers are required: one or three are refused below.
        valid("doubled colon", "21::6400", 21, controlOptionCommand);
        valid("leading colon", ":21:6400", 21, controlOptionCommand);
        valid("trailing colon", "21:6400:", 21, controlOptionCommand);
        valid("plus signs", "+21:+6400", 21, controlOptionCommand);
        valid("shift alone", "21:512", 21, 0x0200);
        // A minus sign is accepted only where the value is still zero. The same "-0" as modifiers
        // is refused below, as a plain 0 is, since parsing demands some modifier bit.
        valid("minus zero key", "-0:6400", 0, controlOptionCommand);
        valid("leading zeros", "021:006400", 21, controlOptionCommand);
        // 4294967295 is the largest 32-bit unsigned value. One more, in the overflow row, must be
        // refused and not wrap round to 0.
        valid("largest values", "4294967295:4294967295", 4294967295u, 4294967295u);
        // 65535 sets bits that name no modifier. Parsing keeps them as they are; judging them is
        // left to shortcutFault.
        valid("unknown modifier bits kept", "200:65535", 200, 65535);

        invalid("no modifiers", "21:0");
        invalid("one number", "21");
        invalid("three numbers", "21:6400:5");
        invalid("letter", "a:6400");
        invalid("leading space", " 21:6400");
        invalid("inner space", "21: 6400");
        invalid("negative modifiers", "21:-6400");
        invalid("minus zero modifiers", "21:-0");
        invalid("overflow", "21:4294967296");
        invalid("far overflow", "21:99999999999999999999");
        invalid("hexadecimal", "0x15:6400");
        invalid("two signs", "++21:6400");
        invalid("sign alone", "+:6400");
        invalid("minus alone", "21:-");
        invalid("full-width digits", "２１:6400");
        invalid("empty", "");
        invalid("colons only", "::");
        QTest::newRow("nothing") << std::optional<QString>() << false << 0u << 0u;
    }
    void parse()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(bool, valid);
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        const std::optional<Shortcut> parsed = parseShortcut(text);
        QCOMPARE(parsed.has_value(), valid);
        // An empty optional must not be dereferenced. A mismatch in the comparison above has
        // already returned from the test, so a value is present here. The extra parentheses keep
        // the comma inside the braces from splitting the macro's arguments.
        if (valid)
            QCOMPARE(*parsed, (Shortcut{keyCode, modifiers}));
    }

    // What the settings window could have recorded: a key of the key map that
    // is no modifier, with Ctrl, Alt or Super, Shift besides at most.
    void faults_data()
    {
        QTest::addColumn<Shortcut>("shortcut");
        QTest::addColumn<int>("fault");
        // The faults travel as int, a type QTest can already store and print, so the enum needs no
        // metatype of its own.
        const int none = int(ShortcutFault::none), unknownKey = int(ShortcutFault::unknownKey),
                  unknownModifiers = int(ShortcutFault::unknownModifiers), noModifier = int(ShortcutFault::noModifier);
        QTest::newRow("interactive default") << Shortcut{21, controlOptionCommand} << none;
        // Key code 0 is a real key, A, so zero must not be taken to mean that no key is set.
        QTest::newRow("Ctrl+Shift+A") << Shortcut{0, carbon::control | carbon::shift} << none;
        QTest::newRow("Super+F12") << Shortcut{111, carbon::command} << none;
        QTest::newRow("Alt+Space") << Shortcut{49, carbon::option} << none;
        QTest::newRow("Ctrl+keypad 0") << Shortcut{82, carbon::control} << none;
        QTest::newRow("no key has the code") << Shortcut{99999, carbon::control} << unknownKey;
        QTest::newRow("a gap in the key map") << Shortcut{52, carbon::control} << unknownKey;
        // Cut to 16 bits, 65536 + 21 would become 21, a valid key. The row makes sure the whole
        // code is looked up.
        QTest::newRow("past 16 bits") << Shortcut{65536 + 21, carbon::control} << unknownKey;
        QTest::newRow("Shift as the key") << Shortcut{56, carbon::control} << unknownKey;
        QTest::newRow("Super as the key") << Shortcut{55, carbon::control} << unknownKey;
        QTest::newRow("Caps Lock as the key") << Shortcut{57, carbon::control} << unknownKey;
        QTest::newRow("right Ctrl as the key") << Shortcut{62, carbon::option} << unknownKey;
        // Control is present in these three rows, so a valid modifier does not excuse an unknown
        // bit beside it.
        QTest::newRow("Caps Lock bit") << Shortcut{21, carbon::control | carbon::alphaLock} << unknownModifiers;
        QTest::newRow("bit 0") << Shortcut{21, carbon::control | 1u} << unknownModifiers;
        QTest::newRow("high bits") << Shortcut{21, 0xFFFF0000u | carbon::control} << unknownModifiers;
        // parseShortcut accepts "21:512", the same shortcut in text form. Only the fault check
        // insists on a modifier other than Shift.
        QTest::newRow("Shift alone") << Shortcut{21, carbon::shift} << noModifier;
        QTest::newRow("no modifier") << Shortcut{21, 0} << noModifier;
    }
    void faults()
    {
        QFETCH(Shortcut, shortcut);
        QFETCH(int, fault);
        QCOMPARE(int(shortcutFault(shortcut)), fault);
    }

    // The command line reads a stored shortcut as parseShortcut does, but
    // keeps no modifiers, to say that one is missing.
    void decodeKeepsNoModifiers()
    {
        QCOMPARE(decodeShortcut(QStringLiteral("21:0")), std::optional<Shortcut>(Shortcut{21, 0}));
        QCOMPARE(decodeShortcut(QStringLiteral("21::6400")), std::optional<Shortcut>(Shortcut{21, controlOptionCommand}));
        // A negative number is refused here too, and does not wrap to a large unsigned value.
        QCOMPARE(decodeShortcut(QStringLiteral("21:-1")), std::nullopt);
        QCOMPARE(parseShortcut(QStringLiteral("21:0")), std::nullopt);
    }

    void storageStringRoundTrips_data()
    {
        QTest::addColumn<Shortcut>("shortcut");
        QTest::addColumn<QString>("text");
        QTest::newRow("interactive default") << Shortcut{21, controlOptionCommand} << QStringLiteral("21:6400");
        QTest::newRow("key code 0") << Shortcut{0, 0x0100} << QStringLiteral("0:256");
        QTest::newRow("largest") << Shortcut{4294967295u, 4294967295u} << QStringLiteral("4294967295:4294967295");
    }
    // Checks both directions against the literal text, so writer and reader cannot drift from the
    // stored format together unnoticed.
    void storageStringRoundTrips()
    {
        QFETCH(Shortcut, shortcut);
        QFETCH(QString, text);
        QCOMPARE(storageString(shortcut), text);
        QCOMPARE(parseShortcut(text), std::optional<Shortcut>(shortcut));
    }

    void slotReaders_data()
    {
        QTest::addColumn<ShortcutSlot>("slot");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<Shortcut>("expected");
        const Shortcut interactive{21, controlOptionCommand}, fullScreen{23, controlOptionCommand};
        QTest::newRow("interactive, nothing stored") << ShortcutSlot::interactive << QVariant() << interactive;
        QTest::newRow("full screen, nothing stored") << ShortcutSlot::fullScreen << QVariant() << fullScreen;
        // 4352 is 0x1100, control 0x1000 + command 0x0100. Both key and modifiers differ from the
        // default, so falling back to it would show.
        QTest::newRow("interactive, stored") << ShortcutSlot::interactive << QVariant(QStringLiteral("0:4352"))
                                             << Shortcut{0, 0x1100};
        QTest::newRow("full screen, shift alone") << ShortcutSlot::fullScreen << QVariant(QStringLiteral("23:512"))
                                                  << Shortcut{23, 0x0200};
        // Text that parseShortcut refuses gives the slot's default, not an empty shortcut. The
        // same holds for a stored value that is a number and not text, as in the last row.
        QTest::newRow("interactive, undecodable") << ShortcutSlot::interactive << QVariant(QStringLiteral("21:0"))
                                                  << interactive;
        QTest::newRow("full screen, undecodable") << ShortcutSlot::fullScreen << QVariant(QStringLiteral("junk"))
                                                  << fullScreen;
        QTest::newRow("full screen, number") << ShortcutSlot::fullScreen << QVariant(6400) << fullScreen;
    }
    void slotReaders()
    {
        QFETCH(ShortcutSlot, slot);
        QFETCH(QVariant, stored);
        QFETCH(Shortcut, expected);
        // An invalid QVariant stands for nothing stored: the write is skipped, and the reader
        // meets a store without the key.
        if (stored.isValid())
            SettingsStore::standard().setValue(shortcutKey(slot), stored);
        QCOMPARE(shortcut(slot), expected);
    }

    void setShortcutWritesItsSlotOnly()
    {
        setShortcut(Shortcut{0, 0x0300}, ShortcutSlot::fullScreen);
        // 0x0300 is shift 0x0200 + command 0x0100, 768 in decimal.
        QCOMPARE(SettingsStore::standard().string(keys::shortcutFullScreen), std::optional<QString>(QStringLiteral("0:768")));
        QCOMPARE(shortcut(ShortcutSlot::fullScreen), (Shortcut{0, 0x0300}));
        QCOMPARE(shortcut(ShortcutSlot::interactive), defaultShortcut(ShortcutSlot::interactive));
        // Reading the default back does not prove that the slot was left alone, since the default
        // might have been written. The persistent domain shows that no entry exists.
        QVERIFY(!SettingsStore::standard().persistentDomain().contains(keys::shortcutInteractive));
    }

    void carbonFromCocoa_data()
    {
        QTest::addColumn<quint64>("flags");
        QTest::addColumn<uint>("carbon");
        QTest::newRow("command + caps lock") << quint64(cocoa::command | cocoa::capsLock) << 0x0100u;
        QTest::newRow("shift") << quint64(cocoa::shift) << 0x0200u;
        QTest::newRow("option") << quint64(cocoa::option) << 0x0800u;
        QTest::newRow("control") << quint64(cocoa::control) << 0x1000u;
        QTest::newRow("all four") << quint64(cocoa::command | cocoa::shift | cocoa::option | cocoa::control)
                                  << 0x1B00u;
        QTest::newRow("function, keypad, help") << quint64(cocoa::function | cocoa::numericPad | cocoa::help) << 0u;
        // 0x1900 means control, option and command in Carbon, but the Cocoa flags use other bits.
        // Passing one encoding for the other gives no modifiers at all.
        QTest::newRow("carbon bits are not cocoa flags") << quint64(0x1900) << 0u;
    }
    void carbonFromCocoa()
    {
        QFETCH(quint64, flags);
        QFETCH(uint, carbon);
        QCOMPARE(carbonModifiers(flags), carbon);
    }

    void cocoaFromCarbon_data()
    {
        QTest::addColumn<uint>("carbon");
        QTest::addColumn<quint64>("flags");
        QTest::newRow("control option command") << 0x1900u << quint64(cocoa::control | cocoa::option | cocoa::command);
        // 0x0600 is shift 0x0200 + alpha lock 0x0400, and the lock bit is dropped.
        QTest::newRow("shift + alpha lock") << 0x0600u << quint64(cocoa::shift);
        QTest::newRow("none") << 0u << quint64(0);
        // 0xE0FF leaves out 0x1F00, the bits of command, shift, alpha lock, option and control, so
        // nothing remains to translate.
        QTest::newRow("only unknown bits") << 0xE0FFu << quint64(0);
    }
    void cocoaFromCarbon()
    {
        QFETCH(uint, carbon);
        QFETCH(quint64, flags);
        QCOMPARE(cocoaModifiers(carbon), flags);
    }

    // Covers all 16 subsets of the four modifiers. Each bit of the counter picks one array entry:
    // set 5, binary 0101, takes command and option, giving 0x0900. Alpha lock is left out because
    // the translation drops it and it could not come back.
    void everyModifierSetSurvivesBothWays()
    {
        const std::uint32_t bits[] = {carbon::command, carbon::shift, carbon::option, carbon::control};
        for (unsigned set = 0; set < 16; ++set) {
            std::uint32_t carbonSet = 0;
            for (unsigned i = 0; i < 4; ++i)
                if (set & (1u << i))
                    carbonSet |= bits[i];
            QCOMPARE(carbonModifiers(cocoaModifiers(carbonSet)), carbonSet);
        }
    }

    void cocoaFromQt_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("qt");
        QTest::addColumn<quint64>("flags");
        // A single enumerator is wrapped in KeyboardModifiers to match the column type. Two joined
        // with | already have that type.
        QTest::newRow("Super is command") << Qt::KeyboardModifiers(Qt::MetaModifier) << quint64(cocoa::command);
        QTest::newRow("Alt is option") << Qt::KeyboardModifiers(Qt::AltModifier) << quint64(cocoa::option);
        QTest::newRow("Control and Shift") << (Qt::ControlModifier | Qt::ShiftModifier)
                                           << quint64(cocoa::control | cocoa::shift);
        QTest::newRow("keypad is not a modifier") << Qt::KeyboardModifiers(Qt::KeypadModifier) << quint64(0);
    }
    void cocoaFromQt()
    {
        QFETCH(Qt::KeyboardModifiers, qt);
        QFETCH(quint64, flags);
        QCOMPARE(cocoaFlags(qt), flags);
    }

    // As Linux desktops write the modifiers of a shortcut, in both languages.
    void glyphs_data()
    {
        QTest::addColumn<uint>("carbon");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        // 0x0B00 is option 0x0800 + shift 0x0200 + command 0x0100. The names come in a fixed
        // order, Ctrl, Alt, Shift, Super, each followed by a plus, the last one too. Only Shift
        // differs in French.
        QTest::newRow("command shift option") << 0x0B00u << QStringLiteral("Alt+Shift+Super+")
                                              << QStringLiteral("Alt+Maj+Super+");
        QTest::newRow("control option command") << 0x1900u << QStringLiteral("Ctrl+Alt+Super+")
                                                << QStringLiteral("Ctrl+Alt+Super+");
        QTest::newRow("all four") << 0x1B00u << QStringLiteral("Ctrl+Alt+Shift+Super+")
                                  << QStringLiteral("Ctrl+Alt+Maj+Super+");
        QTest::newRow("control") << 0x1000u << QStringLiteral("Ctrl+") << QStringLiteral("Ctrl+");
        QTest::newRow("command") << 0x0100u << QStringLiteral("Super+") << QStringLiteral("Super+");
        QTest::newRow("none") << 0u << QString() << QString();
        // Alpha lock has no name here, so it yields empty text with no stray plus.
        QTest::newRow("alpha lock only") << 0x0400u << QString() << QString();
    }
    void glyphs()
    {
        QFETCH(uint, carbon);
        QFETCH(QString, english);
        QFETCH(QString, french);
        // The run's language picks one of them (this program also runs for a
        // French-speaking user).
        QCOMPARE(modifierGlyphs(carbon), uiLanguage() == QLatin1String("fr") ? french : english);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(ShortcutTest)
#include "tst_shortcut.moc"
