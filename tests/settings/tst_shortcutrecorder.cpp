// SPDX-License-Identifier: MIT
#include "SettingsTestSupport.h"
#include "kit/QelPalette.h"
#include "settings/QtKeyMap.h"
#include "settings/SettingsColors.h"
#include "settings/ShortcutRecorderView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

using namespace orvel;

namespace {

// A window with two recorders and a text field, each recorder logging what
// it asks of its owner, in order.
struct Host {
    // Outlives the window: closing it takes the focus from a listening recorder.
    QStringList log;
    // Declared after the log so that it is destroyed first. The three child widgets below start
    // without a parent and pass to this window when the constructor adds them to its layout, so
    // nothing here deletes them by hand.
    QWidget window;
    // Key code 21 is the one shown as 4, so an untouched first recorder reads Ctrl+Alt+Super+4.
    ShortcutRecorderView *first = new ShortcutRecorderView({21, controlOptionCommand});
    ShortcutRecorderView *second = new ShortcutRecorderView({23, controlOptionCommand});
    QLineEdit *field = new QLineEdit;
    // What the owner replies to a proposed shortcut: true adopts it, false refuses it. It is read
    // when the proposal arrives, so a test may change it between two keys.
    bool answer = true;

    Host()
    {
        auto *layout = new QVBoxLayout(&window);
        // A braced list in a range-for needs one element type, hence the casts.
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(field)})
            layout->addWidget(w);
        watch(first, QStringLiteral("1"));
        watch(second, QStringLiteral("2"));
        // A window shortcut on the same keys must not take them from a listening recorder.
        auto *taken = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::META | Qt::Key_6), &window);
        // The line lands in the same log as the recorders' calls, so a test that compares the
        // whole log also notices a key that went to the window instead.
        QObject::connect(taken, &QShortcut::activated, [this] { log << QStringLiteral("window shortcut"); });
        window.show();
    }

    // The name is captured by value because the callbacks run long after this call has returned.
    void watch(ShortcutRecorderView *view, const QString &name)
    {
        // The proposal is logged before the answer is given, so refused ones are recorded too. The
        // stored form is key code, colon, modifier sum in decimal.
        view->onChange = [this, name](Shortcut s) {
            log << QStringLiteral("%1 propose %2").arg(name, storageString(s));
            return answer;
        };
        // Only logs: the host assigns no default, so after a reset request the view keeps the
        // shortcut it had.
        view->onReset = [this, name] { log << name + QStringLiteral(" reset"); };
        view->onRecordingChanged = [this, name](bool on) {
            log << name + (on ? QStringLiteral(" listening") : QStringLiteral(" stopped"));
        };
    }
};

} // namespace

// Each test function, and each data row, drives a new Host with simulated clicks and keys, then
// compares the log with the exact sequence of calls expected.
class ShortcutRecorderTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Host> host;

    // Starts listening the way a user does, by a click. It may be called while the other recorder
    // is listening, which then loses the focus.
    void listen(ShortcutRecorderView *view)
    {
        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), view);
        QVERIFY(view->isRecording());
    }

private slots:
    void initTestCase() { fakePlatform(); }

    void init()
    {
        host = std::make_unique<Host>();
        // Focus and key delivery depend on an active window, so no test may start before this.
        QVERIFY(QTest::qWaitForWindowActive(&host->window));
    }
    void cleanup()
    {
        // The views go before the clock moves. In the other order a pending clearing would still
        // find its view alive, and the case would not be tried.
        host.reset();
        // Pending error clearings of the old views must find them gone.
        fakePlatform().clock.advance(10);
    }

    // The expected log is complete and ordered. An empty error means that the key ended the
    // listening; a text means that the recorder refused the key and goes on listening.
    void keyWhileListening_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Shortcut>("after");

        // Same value as the host gives its first recorder, for the rows where nothing is adopted.
        const Shortcut kept{21, controlOptionCommand};
        const QStringList start{QStringLiteral("1 listening")};
        // 6400 is 4096 for control, 2048 for option and 256 for command. The window shortcut on
        // these keys must leave no line in the log.
        QTest::newRow("Ctrl+Alt+Super+6 adopted") << int(Qt::Key_6) << controlOptionCommandKeys << true
                                      << (start + QStringList{"1 propose 22:6400", "1 stopped"}) << QString()
                                      << QStringLiteral("Ctrl+Alt+Super+6") << Shortcut{22, controlOptionCommand};
        // 768 is 512 for shift plus 256 for command, the same as 0x0300.
        QTest::newRow("Shift+Super+A proposes shift too")
            << int(Qt::Key_A) << (Qt::MetaModifier | Qt::ShiftModifier) << true
            << (start + QStringList{"1 propose 0:768", "1 stopped"}) << QString() << fr("Maj+Super+A", "Shift+Super+A") << Shortcut{0, 0x0300};
        // Without a modifier the owner is not even asked: the log stops at the start line.
        QTest::newRow("A alone") << int(Qt::Key_A) << Qt::KeyboardModifiers() << true << start << addModifierText()
                                 << addModifierText() << kept;
        QTest::newRow("Shift+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true << start
                            << addModifierText() << addModifierText() << kept;
        // Tab is a key like any other while listening, not a focus move.
        QTest::newRow("Tab alone") << int(Qt::Key_Tab) << Qt::KeyboardModifiers() << true << start
                                   << addModifierText() << addModifierText() << kept;
        // The owner is asked, 6144 being 4096 plus 2048, but its refusal leaves the old shortcut
        // in place and no stop is logged.
        QTest::newRow("refused by the owner") << int(Qt::Key_7) << (Qt::ControlModifier | Qt::AltModifier) << false
                                              << (start + QStringList{"1 propose 26:6144"}) << unavailableText()
                                              << unavailableText() << kept;
        // Escape gives up without asking the owner anything.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers() << true
                                << (start + QStringList{"1 stopped"}) << QString() << QStringLiteral("Ctrl+Alt+Super+4") << kept;
        // The stop comes before the reset request, so the owner is called when the recorder is no
        // longer listening.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << Qt::KeyboardModifiers() << true
                                   << (start + QStringList{"1 stopped", "1 reset"}) << QString()
                                   << QStringLiteral("Ctrl+Alt+Super+4") << kept;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << Qt::KeyboardModifiers() << true
                                << (start + QStringList{"1 stopped", "1 reset"}) << QString()
                                << QStringLiteral("Ctrl+Alt+Super+4") << kept;
    }
    void keyWhileListening()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, answer);
        QFETCH(QStringList, log);
        QFETCH(QString, error);
        QFETCH(QString, shown);
        QFETCH(Shortcut, after);

        ShortcutRecorderView *view = host->first;
        host->answer = answer;
        listen(view);
        // Aimed at the window, not at the view, so the focus taken by listen() matters.
        typeKey(&host->window, Qt::Key(key), modifiers);

        QCOMPARE(host->log, log);
        // A missing error and an empty text count as the same here, which lets the data use a
        // plain string.
        QCOMPARE(view->errorMessage().value_or(QString()), error);
        const ShortcutRecorderView::Look look = view->look();
        QCOMPARE(look.text, shown);
        // Still listening exactly when something was shown in red; a view that
        // stopped has given the focus up.
        QCOMPARE(view->isRecording(), !error.isEmpty());
        QCOMPARE(QApplication::focusWidget() == view, !error.isEmpty());
        // The error state has its own weight and colour; the shortcut that is shown after a stop
        // returns to the normal look.
        if (error.isEmpty()) {
            QCOMPARE(look.font.weight(), QFont::Medium);
            QCOMPARE(look.color, QelPalette::strongText());
        } else {
            QCOMPARE(look.font.weight(), QFont::Normal);
            QCOMPARE(look.color, settingsColors::warning());
        }
        QCOMPARE(view->shortcut(), after);
    }

    void virtualKeyPrefersTheHardwareCode_data()
    {
        QTest::addColumn<quint32>("xKeycode");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // Empty when neither the keycode nor the Qt key leads to a virtual key.
        QTest::addColumn<std::optional<std::uint32_t>>("expected");
        // The key that carries 6 on a US layout, whatever this layout prints on it.
        QTest::newRow("US 6") << 15u << int(Qt::Key_6) << Qt::KeyboardModifiers() << std::optional<std::uint32_t>(22);
        // Same keycode as the row above with another Qt key, and the result is still 22. The last
        // row has this Qt key without a keycode and gets nothing.
        QTest::newRow("French §") << 15u << int(Qt::Key_section) << Qt::KeyboardModifiers()
                                  << std::optional<std::uint32_t>(22);
        // Synthesised events carry no keycode: the Qt key decides.
        QTest::newRow("F5") << 0u << int(Qt::Key_F5) << Qt::KeyboardModifiers() << std::optional<std::uint32_t>(96);
        // With shift held Qt reports the printed sign, so the exclamation mark has to lead back to
        // the key of 1.
        QTest::newRow("Shift+1") << 0u << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                            << std::optional<std::uint32_t>(18);
        // The keypad modifier alone separates this 88 from the 22 of the main row.
        QTest::newRow("keypad 6") << 0u << int(Qt::Key_6) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << std::optional<std::uint32_t>(88);
        QTest::newRow("unknown") << 0u << int(Qt::Key_section) << Qt::KeyboardModifiers()
                                 << std::optional<std::uint32_t>();
    }
    void virtualKeyPrefersTheHardwareCode()
    {
        QFETCH(quint32, xKeycode);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(std::optional<std::uint32_t>, expected);
        // The keycode travels as the event's native scan code, the first of the three numbers.
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, xKeycode, 0, 0);
        QCOMPARE(virtualKeyOf(event), expected);
    }

    void errorLastsItsTimeOnTheClock()
    {
        ShortcutRecorderView *view = host->first;
        // Time moves only when the test advances it, so the limits below are exact and need no
        // waiting.
        ManualScheduler &clock = fakePlatform().clock;
        listen(view);
        typeKey(&host->window, Qt::Key_A);
        clock.advance(1.0);
        // A second error, 1 s after the first, is cleared with the first one.
        host->answer = false;
        typeKey(&host->window, Qt::Key_7, Qt::ControlModifier);
        QCOMPARE(view->errorMessage(), unavailableText());
        // Now 1.39 s after the first error and 0.39 s after the second.
        clock.advance(0.39);
        QCOMPARE(view->errorMessage(), unavailableText());
        // At 1.41 s the clearing set by the first error has run, although the second is only 0.41
        // s old.
        clock.advance(0.02);
        QCOMPARE(view->errorMessage(), std::nullopt);
        QVERIFY(view->isRecording());
        QCOMPARE(view->look().text, fr("Tapez un raccourci…", "Type a shortcut…"));

        // A click clears an error at once and keeps listening.
        typeKey(&host->window, Qt::Key_A);
        QVERIFY(view->errorMessage());
        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(view->errorMessage(), std::nullopt);
        QVERIFY(view->isRecording());
        // The click logs listening again with no stop in between. Neither press of A left a line,
        // as it was not proposed.
        QCOMPARE(host->log, (QStringList{"1 listening", "1 propose 26:4096", "1 listening"}));
    }

    void liveModifiersWhileHeld()
    {
        ShortcutRecorderView *view = host->first;
        QWindow *window = host->window.windowHandle();
        const QString prompt = fr("Tapez un raccourci…", "Type a shortcut…");

        // Not listening: modifiers change nothing.
        QTest::keyPress(window, Qt::Key_Alt);
        QCOMPARE(view->liveModifiers(), CocoaFlags(0));
        QCOMPARE(view->look().text, QStringLiteral("Ctrl+Alt+Super+4"));
        QTest::keyRelease(window, Qt::Key_Alt);

        listen(view);
        QCOMPARE(view->look().text, prompt);
        // Straight to the focused recorder, with the modifier state as X
        // reports it: from before each event. X names command's key Super.
        QWidget *focused = QApplication::focusWidget();
        // Alt arrives with no modifier in the event's state, so the view has to add the pressed
        // key itself.
        QTest::simulateEvent(focused, true, Qt::Key_Alt, Qt::NoModifier, QString(), false);
        QCOMPARE(view->look().text, QStringLiteral("Alt+…"));
        QTest::simulateEvent(focused, true, Qt::Key_Super_L, Qt::AltModifier, QString(), false);
        QCOMPARE(view->look().text, QStringLiteral("Alt+Super+…"));
        QCOMPARE(view->look().color, QelPalette::softText());
        // On release the state still contains Super, so the view has to take the released key out.
        QTest::simulateEvent(focused, false, Qt::Key_Super_L, Qt::AltModifier | Qt::MetaModifier, QString(), false);
        QCOMPARE(view->look().text, QStringLiteral("Alt+…"));
        QTest::simulateEvent(focused, false, Qt::Key_Alt, Qt::AltModifier, QString(), false);
        QCOMPARE(view->look().text, prompt);
        // Shift shows although it is not enough on its own.
        QTest::keyPress(window, Qt::Key_Shift);
        QCOMPARE(view->look().text, fr("Maj+…", "Shift+…"));
        // Showing held modifiers is the view's own affair; the owner hears nothing of it.
        QCOMPARE(host->log, QStringList{"1 listening"});
    }

    void notListeningKeysChangeNothing()
    {
        ShortcutRecorderView *view = host->first;
        // Focus without a click does not start listening.
        view->setFocus();
        typeKey(&host->window, Qt::Key_6, controlOptionCommandKeys);
        typeKey(&host->window, Qt::Key_Backspace);
        // The keys go on to their ordinary handling.
        QCOMPARE(host->log, QStringList{"window shortcut"});
        // Backspace asked for no reset either, or the log above would have a second line.
        QCOMPARE(view->shortcut(), Shortcut({21, controlOptionCommand}));
    }

    void losingTheFocusStopsListening()
    {
        listen(host->first);
        QTest::mouseClick(host->field, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), host->field);
        QVERIFY(!host->first->isRecording());

        // From one recorder to the other: the first stops before the second starts.
        listen(host->first);
        // No click elsewhere in between: taking the focus must by itself stop the first recorder.
        listen(host->second);
        QVERIFY(!host->first->isRecording());
        QCOMPARE(host->log, (QStringList{"1 listening", "1 stopped", "1 listening", "1 stopped", "2 listening"}));
    }
};

// Supplies a main() with the QApplication that widgets need. The included moc file is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(ShortcutRecorderTest)
#include "tst_shortcutrecorder.moc"
