// SPDX-License-Identifier: MIT
#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "kit/MenuModel.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidgetAction>

using namespace orvel;

namespace {

// Renders MenuModel trees into a QMenu with renderMenu and inspects the resulting actions by
// position, so the order of the push_back calls is what the assertions index into. No menu is
// shown: callbacks run through trigger(). The later tests render twice into the same menu and then
// drain pending deletions, because replaced actions and submenus may still be queued for
// destruction when renderMenu returns.
MenuItem item(const QString &title, std::function<void()> action = {})
{
    MenuItem i;
    i.title = title;
    i.action = std::move(action);
    return i;
}

// Objects given to deleteLater() normally die when control returns to the event loop, which does
// not happen between two statements of a test. A null receiver delivers the pending deletions of
// every object in this thread now.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

class MenuModelTest : public QObject {
    Q_OBJECT

private slots:
    void rendersTheTree()
    {
        MenuModel model;
        MenuItem sound = item(QStringLiteral("Shutter sound"));
        sound.checked = true;
        sound.tag = 7;
        model.items.push_back(sound);
        MenuItem last = item(QStringLiteral("Last: 1800×1125 · 244 KB"));
        last.enabled = false;
        model.items.push_back(last);
        model.items.push_back(MenuItem::separatorItem());
        MenuItem sizes = item(QStringLiteral("Longest side: 1500 px"));
        MenuItem small = item(QStringLiteral("1200 px"));
        small.tag = 1200;
        MenuItem chosen = item(QStringLiteral("1500 px"));
        chosen.tag = 1500;
        chosen.checked = true;
        sizes.submenu = {small, chosen, MenuItem::separatorItem(), MenuItem::infoItem(QStringLiteral("one\ntwo"))};
        model.items.push_back(sizes);
        model.items.push_back(item(QStringLiteral("Drag & drop")));

        QMenu menu;
        renderMenu(model, menu);
        const QList<QAction *> actions = menu.actions();
        // A separator counts as an action, so five items give five actions. The four entries
        // inside the submenu belong to that submenu's own list.
        QCOMPARE(actions.size(), 5);

        QCOMPARE(actions[0]->text(), QStringLiteral("Shutter sound"));
        // The model has just a checked flag, but QAction reports isChecked() as false unless it is
        // checkable too, so rendering has to set both.
        QVERIFY(actions[0]->isCheckable());
        QVERIFY(actions[0]->isChecked());
        QVERIFY(actions[0]->isEnabled());
        QCOMPARE(actions[0]->data().toInt(), 7);

        QCOMPARE(actions[1]->text(), QStringLiteral("Last: 1800×1125 · 244 KB"));
        QVERIFY(!actions[1]->isEnabled());
        QVERIFY(!actions[1]->isChecked());

        QVERIFY(actions[2]->isSeparator());

        QCOMPARE(actions[3]->text(), QStringLiteral("Longest side: 1500 px"));
        QMenu *submenu = actions[3]->menu();
        QVERIFY(submenu);
        const QList<QAction *> choices = submenu->actions();
        QCOMPARE(choices.size(), 4);
        QCOMPARE(choices[0]->text(), QStringLiteral("1200 px"));
        QVERIFY(!choices[0]->isChecked());
        QCOMPARE(choices[0]->data().toInt(), 1200);
        QCOMPARE(choices[1]->text(), QStringLiteral("1500 px"));
        QVERIFY(choices[1]->isChecked());
        QVERIFY(choices[2]->isSeparator());

        // The information entry keeps its line breaks, is read-only, and shows as a small label.
        auto *info = qobject_cast<QWidgetAction *>(choices[3]);
        QVERIFY(info);
        QVERIFY(!info->isEnabled());
        QCOMPARE(info->text(), QStringLiteral("one\ntwo"));
        auto *label = qobject_cast<QLabel *>(info->defaultWidget());
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("one\ntwo"));
        // pixelSize() returns -1 for a font sized in points, so this fixes the unit as well as the
        // size.
        QCOMPARE(label->font().pixelSize(), 11);

        // A literal ampersand, not a mnemonic.
        QCOMPARE(actions[4]->text(), QStringLiteral("Drag && drop"));
        // Qt derives iconText() from the text by dropping mnemonic markers, which turns the
        // doubled ampersand back into the single one the user reads.
        QCOMPARE(actions[4]->iconText(), QStringLiteral("Drag & drop"));
    }

    // Keys are written as the desktop writes shortcuts, in the menu's shortcut
    // column (after the tab), and claimed by nothing.
    void shortcutText_data()
    {
        QTest::addColumn<QString>("keyEquivalent");
        QTest::addColumn<uint>("modifiers");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        // QTest requires the streamed type to match the column type exactly, hence the uint()
        // around the flags.
        QTest::newRow("command q") << "q" << uint(carbon::command) << "Entry\tSuper+Q" << "Entry\tSuper+Q";
        QTest::newRow("command comma") << "," << uint(carbon::command) << "Entry\tSuper+," << "Entry\tSuper+,";
        QTest::newRow("capture shortcut") << "4" << uint(carbon::control | carbon::option | carbon::command)
                                          << "Entry\tCtrl+Alt+Super+4" << "Entry\tCtrl+Alt+Super+4";
        // The lower-case key is written as a capital, and Shift is the one modifier in these rows
        // whose name depends on the language.
        QTest::newRow("shift letter") << "a" << uint(carbon::shift) << "Entry\tShift+A" << "Entry\tMaj+A";
        QTest::newRow("ampersand key") << "&" << uint(carbon::control) << "Entry\tCtrl+&&" << "Entry\tCtrl+&&";
        QTest::newRow("no key: no shortcut") << "" << uint(carbon::command) << "Entry" << "Entry";
    }

    void shortcutText()
    {
        QFETCH(QString, keyEquivalent);
        QFETCH(uint, modifiers);
        QFETCH(QString, english);
        QFETCH(QString, french);
        MenuItem entry = item(QStringLiteral("Entry"));
        entry.keyEquivalent = keyEquivalent;
        entry.keyModifiers = modifiers;
        QMenu menu;
        renderMenu(MenuModel{{entry}}, menu);
        QCOMPARE(menu.actions().value(0)->text(), uiLanguage() == QLatin1String("fr") ? french : english);
        // The key after the tab is display text. A real QAction shortcut would make the menu react
        // to the key press itself.
        QVERIFY(menu.actions().value(0)->shortcut().isEmpty());
    }

    void triggeringRunsTheModelAction()
    {
        QStringList ran;
        MenuModel model;
        model.items.push_back(item(QStringLiteral("Top"), [&] { ran << QStringLiteral("top"); }));
        MenuItem parent = item(QStringLiteral("Parent"));
        parent.submenu.push_back(item(QStringLiteral("Child"), [&] { ran << QStringLiteral("child"); }));
        model.items.push_back(parent);
        // This item holds an empty std::function, which throws std::bad_function_call when called,
        // so triggering it has to do nothing.
        model.items.push_back(item(QStringLiteral("No action")));

        QMenu menu;
        renderMenu(model, menu);
        // Triggered from last to first, so the expected order child, top shows that each callback
        // answers its own action and not the order of rendering.
        menu.actions()[2]->trigger();
        menu.actions()[1]->menu()->actions()[0]->trigger();
        menu.actions()[0]->trigger();
        QCOMPARE(ran, QStringList({QStringLiteral("child"), QStringLiteral("top")}));
    }

    void rebuildReplacesEverything()
    {
        MenuModel first;
        MenuItem parent = item(QStringLiteral("Old submenu"));
        parent.submenu.push_back(item(QStringLiteral("Old child")));
        first.items = {item(QStringLiteral("Old")), parent};
        QMenu menu;
        renderMenu(first, menu);
        // A QPointer becomes null when its object is destroyed, which lets the test see the
        // deletion without touching freed memory.
        QPointer<QAction> oldAction = menu.actions()[0];
        QPointer<QMenu> oldSubmenu = menu.actions()[1]->menu();

        renderMenu(MenuModel{{item(QStringLiteral("New"))}}, menu);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions()[0]->text(), QStringLiteral("New"));
        flushDeletes();
        QVERIFY(!oldAction);
        QVERIFY(!oldSubmenu);
        QCOMPARE(menu.findChildren<QMenu *>().size(), 0);
    }

    void anActionMayRebuildItsOwnMenu()
    {
        // The status menu rebuilds itself from the action of one of its own
        // submenu entries (choosing a preset, for example).
        QMenu menu;
        int rebuilds = 0;
        // The type is spelled out because the inner lambda calls build by name, which an auto
        // variable does not allow in its own initializer.
        std::function<MenuModel()> build = [&] {
            MenuModel model;
            MenuItem parent = item(QStringLiteral("Presets"));
            parent.submenu.push_back(item(QStringLiteral("1200 px"), [&] {
                ++rebuilds;
                // This runs while the triggered action is still emitting its signal. The rebuild
                // must take that action out of the menu yet leave it alive until the emission has
                // returned, or control would come back into a destroyed object.
                renderMenu(build(), menu);
            }));
            model.items.push_back(parent);
            return model;
        };
        renderMenu(build(), menu);
        menu.actions()[0]->menu()->actions()[0]->trigger();
        flushDeletes();
        // The action triggered here comes from the tree rendered by the first trigger, so a
        // rebuilt entry must be able to rebuild in turn.
        menu.actions()[0]->menu()->actions()[0]->trigger();
        flushDeletes();
        QCOMPARE(rebuilds, 2);
        QCOMPARE(menu.actions().size(), 1);
        QCOMPARE(menu.actions()[0]->menu()->actions()[0]->text(), QStringLiteral("1200 px"));
    }
};

QTEST_MAIN(MenuModelTest)
#include "tst_menumodel.moc"
