// SPDX-License-Identifier: MIT
// Which keys a sway config binds to Orvel's commands, read as sway reads it.
#include "platform/wayland/wlroots/SwayBindings.h"

#include <QtTest>

using namespace orvel;

// Checks which shortcut orvelBindingsInSwayConfig finds in a sway config for each of the two
// capture commands. Each data row holds a config text and the two key strings expected from it, in
// Qt's spelling, with an empty string where no binding should be found. The test body passes the
// text in along with a callback that stands in for reading included files, then compares both
// slots and checks whether the callback was asked for anything.
class TestSwayBindings : public QObject {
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
        // $modifier begins with the name $mod, so replacing the shorter name first would leave
        // "Mod4ifier". Read properly the keys are Mod4+Mod1+Control+4, which come out in the fixed
        // order Ctrl+Alt+Super+4.
        QTest::newRow("variables, flags, a path, sway's own order")
            << "set $mod Mod4\nset $modifier Mod1\nset $orvel /usr/local/bin/orvel\n"
               "bindsym --release --to-code $mod+$modifier+Control+4 exec $orvel capture-interactive\n"
            << "Ctrl+Alt+Super+4" << QString();
        QTest::newRow("a key by its keysym name, a named key")
            << "bindsym Mod4+minus exec orvel capture-screen\nbindsym Shift+Print exec orvel capture-interactive\n"
            << "Shift+Print" << "Super+-";
        QTest::newRow("a bindsym block, a continued line")
            << "bindsym {\n  Mod4+s exec orvel capture-screen\n}\nbindsym Mod4+i \\\n  exec orvel capture-interactive\n"
            << "Super+I" << "Super+S";
        QTest::newRow("quoted, among other commands, the first binding wins")
            << "bindsym Mod4+p exec 'env A=1 orvel capture-screen'; focus left\nbindsym Mod4+q exec orvel capture-screen\n"
            << QString() << "Super+P";
        // Each line misses by one thing: a comment mark, a mode or bar block, a longer program
        // name, a shorter command, or a sway command other than exec.
        QTest::newRow("comments, modes, other blocks and commands do not count")
            << "# bindsym Mod4+1 exec orvel capture-screen\n"
               "mode \"resize\" {\n  bindsym Mod4+2 exec orvel capture-screen\n}\n"
               "bar {\n  status_command orvel capture-screen\n}\n"
               "bindsym Mod4+3 exec notorvel capture-screen\n"
               "bindsym Mod4+4 exec orvel capture\n"
               "bindsym Mod4+5 workspace orvel capture-screen\n"
            << QString() << QString();
        QTest::newRow("an include") << "set $mod Mod4\ninclude ~/.config/sway/config.d/*\n" << "Super+4" << QString();
    }
    void readsTheKeysOfOrvelsCommands()
    {
        QFETCH(QString, config);
        QFETCH(QString, interactive);
        QFETCH(QString, fullScreen);
        QStringList asked;
        // The returned line uses $mod without setting it, so Super+4 comes out only if variables
        // of the including config still hold inside the included text.
        const auto include = [&asked](const QString &pattern) {
            asked << pattern;
            return QStringList{QStringLiteral("bindsym $mod+4 exec orvel capture-interactive\n")};
        };
        const std::map<ShortcutSlot, QString> bound = orvelBindingsInSwayConfig(config, include);
        const auto keys = [&bound](ShortcutSlot slot) {
            const auto it = bound.find(slot);
            return it == bound.end() ? QString() : it->second;
        };
        QCOMPARE(keys(ShortcutSlot::interactive), interactive);
        QCOMPARE(keys(ShortcutSlot::fullScreen), fullScreen);
        // Looks for the bare word, so a row whose config mentions "include" in any other way would
        // fail here.
        QCOMPARE(asked.isEmpty(), !config.contains(QLatin1String("include")));
    }
};

QTEST_GUILESS_MAIN(TestSwayBindings)
#include "tst_sway_bindings.moc"
