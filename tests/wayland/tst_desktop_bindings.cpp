// SPDX-License-Identifier: MIT
// Which keys a desktop's own settings bind to Orvel's commands: a sway
// config read as sway reads it, GNOME's custom shortcuts as gsettings prints them.
#include "platform/wayland/portal/GnomeCustomShortcuts.h"
#include "platform/wayland/wlroots/SwayBindings.h"

#include <QtTest>

using namespace orvel;

// Checks the parsers that find which keys start Orvel's two capture commands, using configuration
// text held in the tables, so neither desktop has to run. The sway parser takes a whole config and
// a callback that supplies the text of included files. The GNOME one takes pairs of command and
// binding, which the test first unquotes with gvariantStrings, itself tested at the end. Both
// return a map from slot to key text in one common spelling, and a slot without a binding is
// missing from it.
class TestDesktopBindings : public QObject {
    Q_OBJECT
private slots:
    void readsTheKeysOfOrvelsCommands_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("interactive");
        QTest::addColumn<QString>("fullScreen");
        QTest::newRow("the README's lines") << "bindsym Ctrl+Mod1+Mod4+4 exec orvel capture-interactive\n"
                                               "bindsym Ctrl+Mod1+Mod4+5 exec orvel capture-screen\n"
                                            << "Ctrl+Alt+Super+4" << "Ctrl+Alt+Super+5";
        // $mod is also the beginning of $modifier, so replacing it blindly would turn the second
        // name into Mod4ifier. Read properly, the keys are Mod4+Mod1+Control+4, which come out in
        // the fixed order Ctrl, Alt, Super.
        QTest::newRow("variables, flags, a path, sway's own order")
            << "set $mod Mod4\nset $modifier Mod1\nset $orvel /usr/local/bin/orvel\n"
               "bindsym --release --to-code $mod+$modifier+Control+4 exec $orvel capture-interactive\n"
            << "Ctrl+Alt+Super+4" << QString();
        QTest::newRow("a key by its keysym name, a named key")
            << "bindsym Mod4+minus exec orvel capture-screen\nbindsym Shift+Print exec orvel capture-interactive\n"
            << "Shift+Print" << "Super+-";
        // Inside the block the lines don't repeat the word bindsym. The second binding is split by
        // a backslash at the line's end and has to be joined before it is read.
        QTest::newRow("a bindsym block, a continued line")
            << "bindsym {\n  Mod4+s exec orvel capture-screen\n}\nbindsym Mod4+i \\\n  exec orvel capture-interactive\n"
            << "Super+I" << "Super+S";
        // The command is found behind env and a variable setting, and in front of a second sway
        // command. Mod4+q starts the same capture but doesn't replace Mod4+p.
        QTest::newRow("quoted, among other commands, the first binding wins")
            << "bindsym Mod4+p exec 'env A=1 orvel capture-screen'; focus left\nbindsym Mod4+q exec orvel capture-screen\n"
            << QString() << "Super+P";
        // Names must match whole: notorvel ends in orvel, and "orvel capture" is only the
        // beginning of the real commands. Each bindsym line has its own digit, so a binding
        // accepted by mistake shows which line it came from.
        QTest::newRow("comments, modes, other blocks and commands do not count")
            << "# bindsym Mod4+1 exec orvel capture-screen\n"
               "mode \"resize\" {\n  bindsym Mod4+2 exec orvel capture-screen\n}\n"
               "bar {\n  status_command orvel capture-screen\n}\n"
               "bindsym Mod4+3 exec notorvel capture-screen\n"
               "bindsym Mod4+4 exec orvel capture\n"
               "bindsym Mod4+5 workspace orvel capture-screen\n"
            << QString() << QString();
        // The included text, supplied by the test below, uses $mod without setting it, so
        // variables of the main config must still hold inside an include.
        QTest::newRow("an include") << "set $mod Mod4\ninclude ~/.config/sway/config.d/*\n" << "Super+4" << QString();
    }
    void readsTheKeysOfOrvelsCommands()
    {
        QFETCH(QString, config);
        QFETCH(QString, interactive);
        QFETCH(QString, fullScreen);
        QStringList asked;
        // Stands in for reading files: it notes the pattern it was asked for and returns the same
        // single binding whatever the pattern is.
        const auto include = [&asked](const QString &pattern) {
            asked << pattern;
            return QStringList{QStringLiteral("bindsym $mod+4 exec orvel capture-interactive\n")};
        };
        const std::map<ShortcutSlot, QString> bound = orvelBindingsInSwayConfig(config, include);
        const auto keys = [&bound](ShortcutSlot slot) {
            const auto it = bound.find(slot);
            // A missing slot becomes an empty string, which is how the table writes "no key".
            return it == bound.end() ? QString() : it->second;
        };
        QCOMPARE(keys(ShortcutSlot::interactive), interactive);
        QCOMPARE(keys(ShortcutSlot::fullScreen), fullScreen);
        // The callback must run when the config has an include and must not run otherwise.
        QCOMPARE(asked.isEmpty(), !config.contains(QLatin1String("include")));
    }

    void readsGnomeCustomShortcuts_data()
    {
        QTest::addColumn<QStringList>("commands"); // as gsettings prints them
        QTest::addColumn<QStringList>("bindings");
        QTest::addColumn<QString>("interactive");
        QTest::addColumn<QString>("fullScreen");
        // <Control> and <Primary> are two spellings of the same modifier, and both come out as
        // Ctrl.
        QTest::newRow("the README's way")
            << QStringList{"'orvel capture-interactive'", "'orvel capture-screen'"}
            << QStringList{"'<Control><Alt><Super>4'", "'<Primary><Alt><Super>5'"} << "Ctrl+Alt+Super+4"
            << "Ctrl+Alt+Super+5";
        // The second command is printed in double quotes because it contains single ones; those
        // inner quotes must survive the unquoting and then be seen through to find orvel.
        QTest::newRow("a path, a letter, a named key, escapes")
            << QStringList{"'/usr/local/bin/orvel capture-screen'", "\"sh -c 'orvel capture-interactive'\""}
            << QStringList{"'<Shift><Super>s'", "'<Alt>Print'"} << "Alt+Print" << "Shift+Super+S";
        // The first two commands are Orvel's but have no usable key; the third has a key but is
        // another program.
        QTest::newRow("disabled, empty, someone else's")
            << QStringList{"'orvel capture-screen'", "'orvel capture-interactive'", "'notorvel capture-screen'"}
            << QStringList{"'disabled'", "''", "'<Super>p'"} << QString() << QString();
    }
    void readsGnomeCustomShortcuts()
    {
        QFETCH(QStringList, commands);
        QFETCH(QStringList, bindings);
        std::vector<std::pair<QString, QString>> shortcuts;
        // Command and binding are paired by index, so both lists in a table row need the same
        // length. value(0) gives an empty string when the parser returns no strings.
        for (qsizetype i = 0; i < commands.size(); ++i)
            shortcuts.emplace_back(gvariantStrings(commands[i]).value(0), gvariantStrings(bindings[i]).value(0));
        const std::map<ShortcutSlot, QString> bound = orvelBindingsInGnomeShortcuts(shortcuts);
        const auto keys = [&bound](ShortcutSlot slot) {
            const auto it = bound.find(slot);
            return it == bound.end() ? QString() : it->second;
        };
        // QTEST looks the expected value up by column name, so these names must match the columns
        // declared in the data function.
        QTEST(keys(ShortcutSlot::interactive), "interactive");
        QTEST(keys(ShortcutSlot::fullScreen), "fullScreen");
    }

    void readsGVariantStrings()
    {
        QCOMPARE(gvariantStrings(QStringLiteral("['/a/custom0/', '/a/custom1/']")),
                 (QStringList{QStringLiteral("/a/custom0/"), QStringLiteral("/a/custom1/")}));
        // An empty array is printed with its type in front, since GVariant can't infer one from no
        // elements; the prefix must not be taken for a string.
        QCOMPARE(gvariantStrings(QStringLiteral("@as []")), QStringList());
        QCOMPARE(gvariantStrings(QStringLiteral("'it\\'s \\\\ here'")), QStringList{QStringLiteral("it's \\ here")});
    }
};

QTEST_GUILESS_MAIN(TestDesktopBindings)
#include "tst_desktop_bindings.moc"
