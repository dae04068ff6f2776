// SPDX-License-Identifier: MIT
#include "SettingsTestSupport.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "hotkeys/HotkeyManager.h"
#include "settings/DelaySpinBox.h"
#include "settings/SettingsColors.h"
#include "settings/SettingsWindowController.h"
#include "settings/ShortcutRecorderView.h"
#include "kit/QelSettingsShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace orvel;

namespace {

using Slot = HotkeyManager::Slot;
using Combination = FakeHotkeyRegistrar::Combination;
using Combinations = std::set<Combination>;

// Brings a shortcut into the form the fake registrar uses, so that sets of them can be compared
// directly.
Combination combination(Shortcut s) { return {s.keyCode, s.modifiers}; }
// The grabs expected when no shortcut is stored, both registrations succeeded and no recorder is
// listening.
const Combinations bothDefaults{combination(defaultShortcut(Slot::interactive)),
                                combination(defaultShortcut(Slot::fullScreen))};

SettingsStore &store() { return SettingsStore::standard(); }

// Reads the raw stored text. In contrast, shortcut(slot) yields the default when nothing is
// stored, so it cannot tell an absent value from a stored default.
std::optional<QString> stored(Slot slot)
{
    return store().string(shortcutKey(slot));
}

// What the X server would hold grabbed right now.
Combinations grabbed()
{
    // Registration ids are dropped and the result is a set, so two registrations of one
    // combination look like one. Where that matters, a test also checks the number of hotkeys.
    Combinations combinations;
    for (const auto &[id, c] : fakePlatform().hotkeyRegistrar.registered)
        combinations.insert(c);
    return combinations;
}

QString hintText() { return fr("Cliquez un champ puis tapez la combinaison. Échap annule, Retour arrière remet le défaut. Au moins un modificateur (Ctrl, Alt ou Super) est requis.",
                               "Click a field, then type the shortcut. Esc cancels, Backspace restores the default. At least one modifier (Ctrl, Alt or Super) is needed."); }

} // namespace

// Needed to use a set of combinations as a column of test data.
Q_DECLARE_METATYPE(Combinations)

// The settings window as the delegate uses it: over the application's hotkey
// manager, telling the delegate after every stored change.
class SettingsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<HotkeyManager> hotkeys;
    // The controller is given a reference to the manager, so it is declared after it and destroyed
    // before it; cleanup() resets them in the same order.
    std::unique_ptr<SettingsWindowController> controller;
    // Counts the reports to the delegate: one for a stored change and one when a recorder stops
    // listening, even if nothing was stored.
    int changes = 0;

    // Builds and opens the window as the delegate does, after launch.
    void open()
    {
        hotkeys = std::make_unique<HotkeyManager>(fakePlatform().hotkeyRegistrar, [](Slot) {});
        // Registers before the window is built, so a slot that could not be registered is already
        // known when the hint is first shown.
        hotkeys->registerAll();
        controller = std::make_unique<SettingsWindowController>(*hotkeys, [this] { ++changes; });
        controller->show();
        // Typed keys go to the widget that has the focus, so the window must be active before a
        // test types.
        QVERIFY(QTest::qWaitForWindowActive(controller->window()));
    }

    QWidget *window() const { return controller->window(); }
    ShortcutRecorderView *recorder(Slot slot) const { return controller->recorder(slot); }

    // Starts a recording by a click, as a user would, and checks that both hotkeys are released
    // meanwhile. A combination still grabbed would trigger its hotkey instead of reaching the
    // recorder.
    void listen(Slot slot)
    {
        QTest::mouseClick(recorder(slot), Qt::LeftButton);
        QVERIFY(recorder(slot)->isRecording());
        QCOMPARE(grabbed(), Combinations{});
    }

private slots:
    // Runs once before the tests, so the fake platform is in place before a hotkey manager or a
    // window is created.
    void initTestCase() { fakePlatform(); }

    // Runs before every test and every data row. The store and the fake platform are shared by the
    // whole program, so whatever a row left there would change the next one.
    void init()
    {
        // With these keys removed, both slots fall back to their default shortcuts.
        for (const QString &key : {keys::shortcutInteractive, keys::shortcutFullScreen, keys::waitSeconds})
            store().remove(key);
        fakePlatform().hotkeyRegistrar.taken.clear();
        changes = 0;
    }
    void cleanup()
    {
        // The window goes first because it still refers to the manager.
        controller.reset();
        hotkeys.reset();
        // The manual clock moves only when told to. Advancing it here uses up error time left over
        // from one test before the next begins.
        fakePlatform().clock.advance(10);
    }

    void recordedShortcutIsStoredAndRegistered()
    {
        open();
        listen(Slot::interactive);
        typeKey(window(), Qt::Key_6, controlOptionCommandKeys);

        // The text is key code, colon, modifier mask. The grabbed pair checked below shows the
        // same values: 22 is the key of 6, and 6400 is controlOptionCommand in decimal.
        QCOMPARE(stored(Slot::interactive), QStringLiteral("22:6400"));
        QVERIFY(!recorder(Slot::interactive)->isRecording());
        QCOMPARE(recorder(Slot::interactive)->look().text, QStringLiteral("Ctrl+Alt+Super+6"));
        // Only the interactive slot moves; the full-screen slot gets its default back after the
        // recording.
        QCOMPARE(grabbed(), (Combinations{{22, controlOptionCommand}, combination(defaultShortcut(Slot::fullScreen))}));
        QCOMPARE(hotkeys->hotkeys().size(), std::size_t(2));
        // Once for the stored shortcut, once when the recorder stopped.
        QCOMPARE(changes, 2);
    }

    void refusedKeysStoreNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Combinations>("taken");
        QTest::addColumn<QString>("error");

        QTest::newRow("A alone") << int(Qt::Key_A) << Qt::KeyboardModifiers() << Combinations{} << addModifierText();
        // Shift alone does not count as a modifier for a shortcut, so it gives the same error as
        // no modifier.
        QTest::newRow("Shift+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << Combinations{}
                            << addModifierText();
        // The same modifiers with 5 are the default of the full-screen slot. Nothing is marked as
        // taken in this row, so the refusal comes from the application's own other shortcut.
        QTest::newRow("the other slot's shortcut") << int(Qt::Key_5) << controlOptionCommandKeys << Combinations{}
                                                   << unavailableText();
        // 26 is the key code of 7. The registrar refuses this pair, as the X server would if
        // another program held it.
        QTest::newRow("held by another program") << int(Qt::Key_7) << controlOptionCommandKeys
                                                 << Combinations{{26, controlOptionCommand}} << unavailableText();
    }
    void refusedKeysStoreNothing()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Combinations, taken);
        QFETCH(QString, error);

        // Set before the window opens, but neither default is in the set, so the registration at
        // the start still succeeds.
        fakePlatform().hotkeyRegistrar.taken = taken;
        open();
        listen(Slot::interactive);
        typeKey(window(), Qt::Key(key), modifiers);

        ShortcutRecorderView *view = recorder(Slot::interactive);
        QCOMPARE(view->look().text, error);
        // Checks the effective shortcut: the refused combination must not have replaced the
        // default, and no change may have been reported.
        QCOMPARE(shortcut(Slot::interactive), defaultShortcut(Slot::interactive));
        QCOMPARE(changes, 0);
        // Still listening, so still nothing grabbed; the restored shortcut works.
        QVERIFY(view->isRecording());
        QCOMPARE(grabbed(), Combinations{});
        // The refused attempt must not leave the slot marked as failed, otherwise the hint would
        // turn into the warning about an inactive shortcut.
        QVERIFY(hotkeys->failed().empty());
        QCOMPARE(controller->hintLabel()->text(), hintText());

        // Moves the clock by exactly the display time: the error disappears, but the recorder goes
        // on listening, which the Escape below relies on.
        fakePlatform().clock.advance(ShortcutRecorderView::errorDisplaySeconds);
        QCOMPARE(view->errorMessage(), std::nullopt);

        // Escape gives the shortcuts back.
        typeKey(window(), Qt::Key_Escape);
        QVERIFY(!view->isRecording());
        QCOMPARE(view->look().text, QStringLiteral("Ctrl+Alt+Super+4"));
        QCOMPARE(grabbed(), bothDefaults);
        QCOMPARE(shortcut(Slot::interactive), defaultShortcut(Slot::interactive));
        // Ending the recording is reported once although nothing was stored, because the hotkeys
        // have been registered again.
        QCOMPARE(changes, 1);
    }

    void defaultIsRestored_data()
    {
        QTest::addColumn<Slot>("slot");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("Backspace in the interactive recorder") << Slot::interactive << false;
        QTest::newRow("default button of full screen") << Slot::fullScreen << true;
    }
    void defaultIsRestored()
    {
        QFETCH(Slot, slot);
        QFETCH(bool, byButton);

        // A stored shortcut other than the default makes the reset visible; 26 with mask 6400 is
        // Ctrl+Alt+Super+7.
        QVERIFY(store().setValue(shortcutKey(slot), QStringLiteral("26:6400")));
        open();
        // The slot under test holds the stored combination while the other one still has its
        // default.
        QCOMPARE(grabbed(), (Combinations{{26, controlOptionCommand}, combination(defaultShortcut(
                                              slot == Slot::interactive ? Slot::fullScreen : Slot::interactive))}));
        // Two ways to the same result: the button works without a recording, while Backspace needs
        // a listening recorder.
        if (byButton) {
            QTest::mouseClick(controller->defaultButton(slot), Qt::LeftButton);
        } else {
            listen(slot);
            typeKey(window(), Qt::Key_Backspace);
        }

        // The reset writes the default out as a stored value; it does not remove the key.
        QCOMPARE(stored(slot), storageString(defaultShortcut(slot)));
        QCOMPARE(recorder(slot)->shortcut(), defaultShortcut(slot));
        QVERIFY(!recorder(slot)->isRecording());
        QCOMPARE(grabbed(), bothDefaults);
        // The exact count is left open, because the Backspace way also ends a recording, which is
        // reported by itself.
        QVERIFY(changes >= 1);
    }

    void delayIsStoredClamped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        // The limits for typed values are 2 and 60: 90 becomes 60, 1 becomes 2, and an empty field
        // becomes 2 as well.
        QTest::newRow("90") << "90" << 60;
        QTest::newRow("1") << "1" << 2;
        // Clamping must wait for the end of the typing. If the first digit 1 were corrected to 2
        // at once, the following 5 would make 25.
        QTest::newRow("15, not 2 on the way") << "15" << 15;
        QTest::newRow("nothing") << "" << 2;
    }
    void delayIsStoredClamped()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);

        QVERIFY(store().setValue(keys::waitSeconds, 30));
        open();
        DelaySpinBox *field = controller->delayField();
        QCOMPARE(field->text(), QStringLiteral("30"));
        // The click hits the inner line edit, but the spin box is its focus proxy, so the next
        // check finds the spin box itself as the focused widget.
        QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), field);
        // Select and delete first, so that the typed text replaces the 30 instead of adding to it.
        // In the row that types nothing the field simply stays empty.
        field->selectAll();
        QTest::keyClick(window()->windowHandle(), Qt::Key_Backspace);
        QTest::keyClicks(field, typed);
        QCOMPARE(store().integer(keys::waitSeconds), 30); // nothing yet while typing
        // Return ends the edit: the value is clamped, stored and reported in one go.
        typeKey(window(), Qt::Key_Return);

        QCOMPARE(store().integer(keys::waitSeconds), expected);
        QCOMPARE(field->text(), QString::number(expected));
        QCOMPARE(field->value(), expected);
        QCOMPARE(changes, 1);
    }

    void delayShowsTheEffectiveValueAndSteps()
    {
        // 0 is below the minimum, so the field shows 2 while the store keeps the 0.
        QVERIFY(store().setValue(keys::waitSeconds, 0));
        open();
        DelaySpinBox *field = controller->delayField();
        QCOMPARE(field->value(), 2);
        // Opening alone stores nothing.
        QCOMPARE(store().integer(keys::waitSeconds), 0);
        field->setFocus();
        typeKey(window(), Qt::Key_Up);
        // The step starts from the value shown, 2 + 1 = 3, and not from the stored 0.
        QCOMPARE(store().integer(keys::waitSeconds), 3);
        QCOMPARE(changes, 1);
        // No wrapping at the top.
        QVERIFY(store().setValue(keys::waitSeconds, 60));
        // The store was changed behind the window's back; showing the open window again makes the
        // field read it, so the next step up starts at 60.
        controller->show();
        typeKey(window(), Qt::Key_Up);
        QCOMPARE(field->value(), 60);
        QCOMPARE(store().integer(keys::waitSeconds), 60);
    }

    void leavingTheRecorderRegistersAgain_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("focus moves to the delay field") << false;
        QTest::newRow("window closed") << true;
    }
    void leavingTheRecorderRegistersAgain()
    {
        QFETCH(bool, byClosing);
        open();
        listen(Slot::fullScreen);
        if (byClosing)
            window()->close();
        else
            QTest::mouseClick(controller->delayField()->findChild<QLineEdit *>(), Qt::LeftButton);

        // Either way of leaving stops the recording, grabs both defaults again and reports this
        // once, although no shortcut was recorded.
        QVERIFY(!recorder(Slot::fullScreen)->isRecording());
        QCOMPARE(grabbed(), bothDefaults);
        QCOMPARE(window()->isVisible(), !byClosing);
        QCOMPARE(changes, 1);

        // The same window comes back, refreshed from the settings.
        QWidget *before = window();
        // Written straight to the store, so the text shown afterwards must come from a new reading
        // of the settings.
        QVERIFY(store().setValue(shortcutKey(Slot::fullScreen), QStringLiteral("26:6400")));
        controller->show();
        // Closing hides the window and does not replace it, so pointers to its widgets stay good
        // for the next opening.
        QCOMPARE(window(), before);
        QVERIFY(window()->isVisible());
        QCOMPARE(recorder(Slot::fullScreen)->look().text, QStringLiteral("Ctrl+Alt+Super+7"));
    }

    // Every text of the window, in the language of the run. The explanation
    // names the captures folder where it really is (the XDG Pictures folder).
    void texts_data()
    {
        QTest::addColumn<QString>("picturesLine"); // of user-dirs.dirs; empty: none
        QTest::addColumn<QString>("text");
        const QString none;
        QTest::newRow("window title") << none << fr("Réglages Orvel", "Orvel Settings");
        QTest::newRow("interactive slot") << none << fr("Capture interactive", "Interactive capture");
        QTest::newRow("full-screen slot") << none << fr("Écran entier", "Full screen");
        QTest::newRow("default button") << none << fr("Défaut", "Default");
        QTest::newRow("hint") << none << hintText();
        QTest::newRow("timeout") << none << fr("Expiration du collage", "Paste timeout");
        QTest::newRow("unit") << none << fr("secondes", "seconds");
        QTest::newRow("explanation")
            << none
            << fr("Passé ce délai sans clic, le collage est abandonné — la capture reste dans ~/Pictures/Orvel et le "
                  "presse-papiers la garde.",
                  "After this delay without a click, the paste is dropped — the capture stays in ~/Pictures/Orvel "
                  "and on the clipboard.");
        // The line is written in the format of the XDG user-dirs file. The text must show the home
        // folder as ~, so $HOME/Images becomes ~/Images/Orvel.
        QTest::newRow("explanation, Pictures elsewhere")
            << "XDG_PICTURES_DIR=\"$HOME/Images\""
            << fr("Passé ce délai sans clic, le collage est abandonné — la capture reste dans ~/Images/Orvel et le "
                  "presse-papiers la garde.",
                  "After this delay without a click, the paste is dropped — the capture stays in ~/Images/Orvel "
                  "and on the clipboard.");
    }
    void texts()
    {
        QFETCH(QString, picturesLine);
        QFETCH(QString, text);
        // This file is written and later deleted, so XDG_CONFIG_HOME must point to a folder of the
        // test run and not to the user's own configuration.
        QFile dirs(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("user-dirs.dirs")));
        if (!picturesLine.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(dirs).absolutePath()));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write(picturesLine.toUtf8() + '\n');
            // Closed before the window opens, so the line has reached the file when the folder is
            // looked up.
            dirs.close();
        }
        open();
        // Removed before the check, because a failing check returns at once and would leave the
        // folder setting to later rows. Rows that wrote no file lose nothing by it.
        dirs.remove();
        // Collects the title, the labels and the button texts. A row passes when its text equals
        // one of them in full, and a failure prints the whole list.
        QStringList shown{window()->windowTitle()};
        for (const QLabel *label : window()->findChildren<QLabel *>())
            shown << label->text();
        for (const QPushButton *button : window()->findChildren<QPushButton *>())
            shown << button->text();
        QVERIFY2(shown.contains(text), qPrintable(shown.join(QLatin1Char('|'))));
    }

    // Below the last line there is the content's margin, and no more than the
    // about page (the other tab of the same window) needs beyond this page.
    void noEmptyBandUnderTheContent()
    {
        open();
        auto *shell = window()->findChild<QelSettingsShell *>();
        QVERIFY(shell);
        QWidget *content = shell->page(0);
        // The height the page area has beyond what the settings page asks for.
        const int spare = shell->pageArea().height() - content->sizeHint().height();
        // Both pages share one window, so a taller about page may leave room here. If it needs 340
        // and this page 300, up to 40 may be spare; if it needs 250, the limit is 0.
        QVERIFY2(spare <= qMax(0, shell->page(1)->minimumSizeHint().height() - content->sizeHint().height()),
                 qPrintable(QString::number(spare)));
        QLabel *explanation = window()->findChild<QLabel *>(QStringLiteral("explanation"));
        // The distance from the bottom of the last label to the bottom of the window. mapTo()
        // turns the label's corner into window coordinates, as the label sits in nested widgets.
        const int below = window()->height() - (explanation->mapTo(window(), QPoint(0, 0)).y() + explanation->height());
        QVERIFY2(below <= 20 + spare, qPrintable(QString::number(below)));
    }

    // The field shows what the flow uses, however large; only an edit stores.
    void storedDelayIsShownAndKept_data()
    {
        QTest::addColumn<QVariant>("stored"); // invalid: nothing stored
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("focusTheField");
        // 90 is above what can be typed, yet a stored value is shown as it is; the limit of 60
        // applies to edits.
        QTest::newRow("90, as the menu shows it") << QVariant(90) << "90" << false;
        QTest::newRow("90, field focused then left") << QVariant(90) << "90" << true;
        QTest::newRow("1000") << QVariant(1000) << "1000" << true;
        QTest::newRow("0 shows the effective 2") << QVariant(0) << "2" << true;
        // The 5 comes from the registered defaults, so the field has a value although the store
        // holds none.
        QTest::newRow("nothing stored") << QVariant() << "5" << true;
    }
    void storedDelayIsShownAndKept()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        QFETCH(bool, focusTheField);
        if (stored.isValid())
            QVERIFY(store().setValue(keys::waitSeconds, stored));
        // A registered default answers reads without entering the persistent domain, which is why
        // the check at the end looks there to see whether something was really stored.
        registerDefaultSettings();
        open();
        DelaySpinBox *field = controller->delayField();
        QCOMPARE(field->text(), shown);
        // Entering the field and leaving it without typing is the delicate case: were that taken
        // for an edit, 90 would be stored as 60.
        if (focusTheField) {
            QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
            QCOMPARE(QApplication::focusWidget(), field);
        }
        window()->close();
        // Shown a second time to see that neither closing nor reading the settings again has
        // altered the value.
        controller->show();
        QCOMPARE(field->text(), shown);
        window()->close();

        QCOMPARE(store().persistentDomain().contains(keys::waitSeconds), stored.isValid());
        if (stored.isValid())
            QCOMPARE(store().integer(keys::waitSeconds), stored.toLongLong());
        QCOMPARE(changes, 0);
    }

    // Escape and Ctrl+W close the window wherever the focus is, except that
    // Escape in a listening recorder only stops the listening.
    void keysThatClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("focus"); // "", "field" or "recorder"
        QTest::addColumn<bool>("closes");
        const Qt::KeyboardModifiers none;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "" << true;
        QTest::newRow("Escape in the timeout field") << int(Qt::Key_Escape) << none << "field" << true;
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier) << "" << true;
        QTest::newRow("Ctrl+W in the timeout field")
            << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier) << "field" << true;
        QTest::newRow("Escape in a listening recorder") << int(Qt::Key_Escape) << none << "recorder" << false;
    }
    void keysThatClose()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, focus);
        QFETCH(bool, closes);
        open();
        // Without a named focus no click is made, and the key goes to whatever has the focus after
        // opening.
        if (focus == QLatin1String("field"))
            QTest::mouseClick(controller->delayField()->findChild<QLineEdit *>(), Qt::LeftButton);
        else if (focus == QLatin1String("recorder"))
            listen(Slot::interactive);
        typeKey(window(), Qt::Key(key), modifiers);

        QCOMPARE(window()->isVisible(), !closes);
        // Holds in all rows: a recording was either not started or has been ended by the Escape,
        // which leaves the window open.
        QVERIFY(!recorder(Slot::interactive)->isRecording());
        // Closing or not, the hotkeys are back and nothing was stored.
        QCOMPARE(grabbed(), bothDefaults);
        // Closing from inside the field must not store the delay shown there.
        QVERIFY(!store().persistentDomain().contains(keys::waitSeconds));
        QVERIFY(!store().persistentDomain().contains(shortcutKey(Slot::interactive)));
    }

    void warningNamesFailedSlots_data()
    {
        QTest::addColumn<Combinations>("taken");
        QTest::addColumn<QString>("names");
        QTest::newRow("interactive") << Combinations{combination(defaultShortcut(Slot::interactive))}
                                     << fr("Capture interactive", "Interactive capture");
        // With both slots refused, the warning lists the interactive one first, separated by a
        // comma.
        QTest::newRow("both") << bothDefaults << fr("Capture interactive, Écran entier", "Interactive capture, Full screen");
    }
    void warningNamesFailedSlots()
    {
        QFETCH(Combinations, taken);
        QFETCH(QString, names);

        // Has to be set before open(), because that is where the hotkeys are registered and can
        // fail.
        fakePlatform().hotkeyRegistrar.taken = taken;
        open();
        QLabel *hint = controller->hintLabel();
        QCOMPARE(hint->text(), fr("⚠️ Raccourci inactif : ", "⚠️ Inactive shortcut: ") + names
                                   + fr(". La combinaison est déjà prise par le système ou une autre app.",
                                        ". It is already used by the system or another app."));
        // The colour is checked with the text, since the same label serves as the grey hint and as
        // the warning.
        QCOMPARE(hint->palette().color(QPalette::WindowText), settingsColors::warning());

        // A free combination for every failed slot brings the grey hint back.
        const std::set<Slot> failed = hotkeys->failed();
        // Loops over a copy of the set, because recording a free combination is meant to clear the
        // slot from the manager's own set.
        for (const Slot slot : failed) {
            listen(slot);
            // The two slots get different keys, 6 and 7; with the same key the second would be
            // refused as the other slot's shortcut.
            typeKey(window(), slot == Slot::interactive ? Qt::Key_6 : Qt::Key_7, controlOptionCommandKeys);
        }
        QCOMPARE(hint->text(), hintText());
        QCOMPARE(hint->palette().color(QPalette::WindowText), settingsColors::secondaryLabel());
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "tst_settingswindow.moc"
