// SPDX-License-Identifier: MIT
#include "paste/PasteArmer.h"
#include "core/Localization.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/fake/FakePlatform.h"

#include <QTemporaryDir>

#include <QTest>

#include <cmath>

using namespace orvel;

// Drives PasteArmer through arming, clicking, cancelling and pasting against a fake platform, so
// no window, real key or real wait is involved. Each test gets a new platform and armer, injects
// key or mouse events, then moves the fake clock by hand; nothing timed happens until the clock is
// advanced. Results come back through three shared records: the outcomes passed to the completion,
// the log of countdown windows, and the fake's counters of pastes, keys and activations. The
// metatype declarations let outcomes and keys be used as columns of the data-driven tests.
Q_DECLARE_METATYPE(orvel::PasteOutcome)
Q_DECLARE_METATYPE(orvel::PasteKey)

namespace {

// Records what the armer shows instead of putting a window on screen.
struct CountdownLog {
    int made = 0;
    int shown = 0;
    int orderedOut = 0;
    QStringList texts;
    // Counts run over all windows of a test, so this holds only while each window is shown once
    // and ordered out once. After a second arm, 2 shown against 1 ordered out still means one
    // window on screen.
    bool onScreen() const { return shown > orderedOut; }
};

class FakeCountdown final : public CountdownDisplay {
public:
    // Keeps a reference, so the log must outlive every countdown the armer holds.
    explicit FakeCountdown(CountdownLog &log) : log_(log) { ++log_.made; }
    void show(const QPointF &) override { ++log_.shown; }
    void setText(const QString &text) override
    {
        // Only changes are logged: the armer may set the same text on several ticks in a row, and
        // the tests compare the sequence of distinct texts.
        if (log_.texts.isEmpty() || log_.texts.last() != text)
            log_.texts << text;
    }
    void orderOut() override { ++log_.orderedOut; }

private:
    CountdownLog &log_;
};

// The countdown's text in the language of the run (the program runs once
// more for a French-speaking user).
QString countdown(int n)
{
    // The wording is spelled out here instead of being taken from the program's translations, so a
    // missing or altered translation makes the comparison fail.
    return (uiLanguage() == QLatin1String("fr") ? QStringLiteral("Cliquez où coller · %1 s  (Échap annule)")
                       : QStringLiteral("Click where to paste · %1 s  (Esc cancels)"))
        .arg(n);
}

} // namespace

class PasteArmerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<FakePlatform> fake;
    // Built on *fake, so it must go before the platform does.
    std::unique_ptr<PasteArmer> armer;
    CountdownLog log;
    QList<PasteOutcome> outcomes;

    // Appends instead of overwriting, so a completion that runs twice shows up as a list of two
    // outcomes.
    std::function<void(PasteOutcome)> record()
    {
        return [this](PasteOutcome outcome) { outcomes << outcome; };
    }
    // Adds the monitors for other programs' input to those for Orvel's own keys. The tests expect
    // 3 during a wait and 0 once it has ended, which catches a monitor left behind.
    std::size_t monitors() const { return fake->input.active() + fake->local.active(); }

private slots:
    void init()
    {
        fake = std::make_unique<FakePlatform>();
        fake->screenSource.setMonitors({{0, 0, 1440, 900, true, {}}});
        fake->screenSource.setPointer(RootPoint{100, 100});
        // Assigned in place, not recreated, so the reference that the factory below hands to each
        // countdown stays valid.
        log = {};
        outcomes.clear();
        // The factory runs once per wait, which is why log.made counts waits and not armers.
        armer = std::make_unique<PasteArmer>(*fake, [this] { return std::make_unique<FakeCountdown>(log); });
    }
    void cleanup()
    {
        // The armer goes first because it still refers to the platform, and its countdown to the
        // log.
        armer.reset();
        fake.reset();
    }

    // Ticks come every 0.2 s and the seconds left are rounded up. At 0.8 s there are 1.2 s left,
    // shown as 2; at 1.0 s exactly 1 is left, shown as 1. The steps add up to 0.99, 1.19, 1.89 and
    // 2.09 s, so each check falls between two ticks.
    void timesOutCountingDown()
    {
        armer->arm(2, record());
        QVERIFY(armer->isArmed());
        QVERIFY(log.onScreen());
        QCOMPARE(monitors(), std::size_t(3));
        fake->clock.advance(0.99);
        QCOMPARE(log.texts, (QStringList{countdown(2)}));
        fake->clock.advance(0.2);
        QCOMPARE(log.texts, (QStringList{countdown(2), countdown(1)}));
        fake->clock.advance(0.7);
        QVERIFY(outcomes.isEmpty());
        fake->clock.advance(0.2); // the tick at 2.0 s reaches the deadline
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled});
        QCOMPARE(log.texts.last(), countdown(1)); // 0 is never shown
        QVERIFY(!log.onScreen());
        QCOMPARE(monitors(), std::size_t(0));
        // No timer may stay scheduled after the end, or it would fire into a finished wait.
        QCOMPARE(fake->clock.pending(), std::size_t(0));
        QCOMPARE(fake->keys.pastes, 0);
    }

    // The seconds left, and the key that cancels, as the user reads them.
    void countdownText_data()
    {
        QTest::addColumn<double>("wait");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("at the start") << 5.0 << 0.0 << QStringLiteral("Click where to paste · 5 s  (Esc cancels)")
                                      << QStringLiteral("Cliquez où coller · 5 s  (Échap annule)");
        QTest::newRow("a second later") << 5.0 << 1.01 << QStringLiteral("Click where to paste · 4 s  (Esc cancels)")
                                        << QStringLiteral("Cliquez où coller · 4 s  (Échap annule)");
        QTest::newRow("a long wait") << 90.0 << 0.0 << QStringLiteral("Click where to paste · 90 s  (Esc cancels)")
                                     << QStringLiteral("Cliquez où coller · 90 s  (Échap annule)");
        // At 1.5 s the latest tick was at 1.4 s, with 0.6 s left, which rounds up to 1.
        QTest::newRow("the last second") << 2.0 << 1.5 << QStringLiteral("Click where to paste · 1 s  (Esc cancels)")
                                         << QStringLiteral("Cliquez où coller · 1 s  (Échap annule)");
    }
    void countdownText()
    {
        QFETCH(double, wait);
        QFETCH(double, elapsed);
        QFETCH(QString, english);
        QFETCH(QString, french);
        armer->arm(int(wait), record());
        fake->clock.advance(elapsed);
        // Only the last text counts here, as the earlier numbers of the countdown are in the log
        // too.
        QCOMPARE(log.texts.last(), uiLanguage() == QLatin1String("fr") ? french : english);
    }

    void escapeCancels_data()
    {
        QTest::addColumn<bool>("inOrvel");
        QTest::newRow("another program in front") << false;
        QTest::newRow("Orvel itself in front") << true;
    }

    void escapeCancels()
    {
        // Code 53 is Escape and 0 stands for another key. The local monitor returns whether it
        // swallows the key, so Orvel's own window must not see the Escape; for another program
        // only the cancelling is checked.
        QFETCH(bool, inOrvel);
        armer->arm(5, record());
        // Any other key passes and leaves the wait running.
        QVERIFY(!fake->local.keyDown(0));
        fake->input.keyDown(0);
        QVERIFY(armer->isArmed());

        if (inOrvel)
            QVERIFY2(fake->local.keyDown(53), "Escape must go no further");
        else
            fake->input.keyDown(53);
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled});
        QVERIFY(!log.onScreen());
        QCOMPARE(monitors(), std::size_t(0));
        // Runs past the original 5 s deadline to show that it does not report a second time.
        fake->clock.advance(10);
        QCOMPARE(outcomes.size(), 1);
    }

    // The first wait starts at 0 s and the second at 1 s with 3 s to go, so it ends at 4 s. The
    // clock stops at 4.1 s, before the first wait's own deadline at 5 s. The replaced wait's
    // completion is dropped without a call, not told that it was cancelled.
    void secondArmReplacesTheFirst()
    {
        QList<PasteOutcome> first;
        armer->arm(5, [&first](PasteOutcome p) { first << p; });
        fake->clock.advance(1);
        armer->arm(3, record());
        QCOMPARE(log.made, 2);
        QCOMPARE(log.orderedOut, 1); // one window on screen at a time
        QCOMPARE(monitors(), std::size_t(3));
        fake->clock.advance(3.1);
        QVERIFY(first.isEmpty());
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled});
    }

    void cancelOnlyEndsARunningWait()
    {
        armer->cancel(); // idle: nothing
        QVERIFY(outcomes.isEmpty());
        armer->arm(5, record());
        armer->cancel();
        // The second cancel finds no wait, so there is still just one outcome.
        armer->cancel();
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled});
    }

    void zeroOrNegativeEndsAtTheFirstTick_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
    }

    void zeroOrNegativeEndsAtTheFirstTick()
    {
        QFETCH(int, seconds);
        armer->arm(seconds, record());
        // A negative wait is shown as 0, not as -3. The wait still opens normally and ends only at
        // the first tick, 0.2 s later, so the completion never runs from inside arm().
        QCOMPARE(log.texts, QStringList{countdown(0)});
        fake->clock.advance(0.19);
        QVERIFY(outcomes.isEmpty());
        fake->clock.advance(0.01);
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled});
    }

    // The mouse-up ends the wait at once, but the keystroke follows 0.18 s later, leaving the
    // clicked program time to take the focus. In between the armer is no longer armed, yet a paste
    // is under way.
    void clickPastesOnce()
    {
        armer->arm(5, record());
        fake->clock.advance(1);
        fake->input.leftMouseUp();
        QVERIFY2(!log.onScreen(), "the window closes at the mouse-up");
        QVERIFY(!armer->isArmed());
        QCOMPARE(monitors(), std::size_t(0));
        // Pasting: a cancel or another click changes nothing.
        armer->cancel();
        // This click must neither queue another paste nor restart the delay: 0.17 s and then 0.01
        // s are counted from the first click.
        fake->input.leftMouseUp();
        fake->clock.advance(0.17);
        QCOMPARE(fake->keys.pastes, 0);
        QVERIFY(outcomes.isEmpty());
        fake->clock.advance(0.01);
        QCOMPARE(fake->keys.pastes, 1);
        // The outcome comes without the test adding a read, because the fake's default onPaste
        // plays the program that reads the clipboard. Tests that set onPaste to null have to raise
        // board.reads themselves.
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::pasted});
        fake->clock.advance(10);
        QCOMPARE(outcomes.size(), 1);
        QCOMPARE(fake->keys.pastes, 1);
    }

    // The click still ends the wait, but without the permission the outcome is notAllowed and no
    // key is sent.
    void clickWithoutTheRightToPaste()
    {
        fake->keys.trusted = false;
        armer->arm(5, record());
        fake->input.leftMouseUp();
        fake->clock.advance(0.18);
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::notAllowed});
        QCOMPARE(fake->keys.pastes, 0);
    }

    // The click moves the focus; the paste then goes the way the program
    // that has it takes the mode's contents, or not at all.
    void pastesAsTheFocusedProgramTakesIt_data()
    {
        QTest::addColumn<QStringList>("focused");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<PasteOutcome>("outcome");
        QTest::addColumn<QList<PasteKey>>("sent");
        // Expected copies of the clipboard to the primary selection, which is where xterm's
        // Shift+Insert pastes from. It is 1 in the shiftInsert rows and 0 elsewhere.
        QTest::addColumn<int>("primaryCopies");
        using K = QList<PasteKey>;
        const auto ok = PasteOutcome::pasted;
        QTest::newRow("browser, file") << QStringList{"chromium", "Chromium"} << "fileURL" << ok << K{PasteKey::controlV} << 0;
        // With no name to look up, the program is treated as an ordinary one and gets Ctrl+V.
        QTest::newRow("unknown program, picture") << QStringList{} << "imageJPEG" << ok << K{PasteKey::controlV} << 0;
        QTest::newRow("xfce4-terminal, path") << QStringList{"xfce4-terminal", "Xfce4-terminal"} << "path" << ok
                                              << K{PasteKey::controlShiftV} << 0;
        QTest::newRow("kitty (class only), path") << QStringList{"kitty"} << "path" << ok << K{PasteKey::controlShiftV} << 0;
        QTest::newRow("app id, path") << QStringList{"org.wezfurlong.wezterm"} << "path" << ok << K{PasteKey::controlShiftV} << 0;
        QTest::newRow("xterm, path: primary + Shift+Insert") << QStringList{"xterm", "XTerm"} << "path" << ok
                                                             << K{PasteKey::shiftInsert} << 1;
        QTest::newRow("urxvt, path") << QStringList{"urxvt", "URxvt"} << "path" << ok << K{PasteKey::shiftInsert} << 1;
        // Desktops give a window's class as the program wrote it: the table
        // matches whatever the letters' case.
        QTest::newRow("capitalised class only, path") << QStringList{"Alacritty"} << "path" << ok
                                                      << K{PasteKey::controlShiftV} << 0;
        QTest::newRow("xterm's class only, path") << QStringList{"XTerm"} << "path" << ok << K{PasteKey::shiftInsert} << 1;
        QTest::newRow("capitalised app id, picture: nothing sent") << QStringList{"org.kde.Konsole"} << "imageJPEG"
                                                                   << PasteOutcome::refused << K{} << 0;
        // A terminal takes only text, so the picture and file modes are refused before any key is
        // sent.
        QTest::newRow("terminal, picture: nothing sent") << QStringList{"xfce4-terminal", "Xfce4-terminal"} << "imageJPEG"
                                                         << PasteOutcome::refused << K{} << 0;
        QTest::newRow("terminal, file: nothing sent") << QStringList{"konsole"} << "fileURL" << PasteOutcome::refused
                                                      << K{} << 0;
        // Names are matched whole, not by substring, so this program gets the ordinary Ctrl+V.
        QTest::newRow("a name that only contains a terminal's") << QStringList{"sterm-viewer"} << "path" << ok
                                                                << K{PasteKey::controlV} << 0;
    }
    void pastesAsTheFocusedProgramTakesIt()
    {
        QFETCH(QStringList, focused);
        QFETCH(QString, mode);
        QFETCH(PasteOutcome, outcome);
        QFETCH(QList<PasteKey>, sent);
        QFETCH(int, primaryCopies);
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        registerDefaultSettings();
        QVERIFY(SettingsStore::standard().setValue(keys::pasteMode, mode));
        // The board is the same in every row, so the choice of keys depends on the mode setting
        // and the focused names alone.
        fake->board.formats = {{QStringLiteral("text/plain;charset=utf-8"), "x"}};
        fake->keys.focused = focused;

        armer->arm(5, record());
        fake->input.leftMouseUp();
        fake->clock.advance(0.18);
        QCOMPARE(outcomes, QList<PasteOutcome>{outcome});
        QCOMPARE(QList<PasteKey>(fake->keys.keys.begin(), fake->keys.keys.end()), sent);
        QCOMPARE(fake->board.primaryCopies, primaryCopies);
    }

    // A keystroke that could not be sent is not a success.
    void failedKeystrokeIsReported()
    {
        fake->keys.sends = false;
        armer->arm(5, record());
        fake->input.leftMouseUp();
        fake->clock.advance(0.18);
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::failed});
    }

    // Uses the armer without a wait: no countdown and no click, just an application to bring
    // forward and a delay. In the pair, 42 is the window and 7 the process id.
    void sendPasteDirectly()
    {
        // Untrusted: the completion runs at once and nothing is sent.
        fake->keys.trusted = false;
        int done = 0;
        armer->sendPaste(RunningApplication{42, 7}, 0.25, [&done](PasteOutcome) { ++done; });
        QCOMPARE(done, 1);
        QVERIFY(fake->desktop.activations.empty());

        // Trusted: the application comes forward first, the keystroke follows the delay.
        fake->keys.trusted = true;
        // A different application has to be in front, or the activation counted below would be
        // skipped.
        fake->desktop.front = RunningApplication{1, 1};
        armer->sendPaste(RunningApplication{42, 7}, 0.25, [&done](PasteOutcome) { ++done; });
        QCOMPARE(fake->desktop.activations.size(), std::size_t(1));
        fake->clock.advance(0.24);
        QCOMPARE(fake->keys.pastes, 0);
        fake->clock.advance(0.01);
        QCOMPARE(fake->keys.pastes, 1);
        QCOMPARE(done, 2);

        // Already in front: no activation.
        armer->sendPaste(RunningApplication{42, 7}, 0, nullptr);
        QCOMPARE(fake->desktop.activations.size(), std::size_t(1));
        fake->clock.advance(0);
        QCOMPARE(fake->keys.pastes, 2);
    }

    // A keystroke is a paste only once the program asks for the contents,
    // within readPatience of it; what was read before does not count.
    void aPasteIsTheProgramsRead_data()
    {
        QTest::addColumn<double>("readAt"); // seconds after the keystroke; negative: before it; NaN: never
        QTest::addColumn<PasteOutcome>("outcome");
        // Every comparison with NaN is false, so this row takes none of the readAt < 0 branches
        // and the loop never adds a read.
        const double never = std::nan("");
        QTest::newRow("at once") << 0.0 << PasteOutcome::pasted;
        QTest::newRow("a slow program") << 1.2 << PasteOutcome::pasted;
        QTest::newRow("never") << never << PasteOutcome::ignored;
        QTest::newRow("only before the keystroke") << -0.1 << PasteOutcome::ignored;
        QTest::newRow("too late") << PasteArmer::readPatience + 0.2 << PasteOutcome::ignored;
    }
    void aPasteIsTheProgramsRead()
    {
        QFETCH(double, readAt);
        QFETCH(PasteOutcome, outcome);
        fake->keys.focused = {QStringLiteral("thunar"), QStringLiteral("Thunar")};
        // Stops the fake from reading by itself, so the test decides when a read happens.
        fake->keys.onPaste = nullptr;
        armer->arm(5, record());
        fake->input.leftMouseUp();
        // For -0.1 the clock stops 0.1 s before the keystroke, a read is added, and the next
        // advance covers the remaining 0.1 s. The other rows go straight to the keystroke.
        fake->clock.advance(PasteArmer::clickToPasteDelay + (readAt < 0 ? readAt : 0));
        if (readAt < 0)
            ++fake->board.reads;
        fake->clock.advance(readAt < 0 ? -readAt : 0);
        QCOMPARE(fake->keys.pastes, 1);
        // The loop must outlast readPatience + 0.2, or the late read would never take place and
        // the ignored outcome might not have arrived yet. Raising readPatience towards 3 s means
        // lengthening it.
        for (double t = 0; t < 3; t += 0.01) {
            // The range is one step wide, so the read is added about once, before the clock moves:
            // for 1.2 in the step that starts near t = 1.2.
            if (!std::isnan(readAt) && readAt >= 0 && t >= readAt && t < readAt + 0.01)
                ++fake->board.reads;
            fake->clock.advance(0.01);
        }
        QCOMPARE(outcomes, QList<PasteOutcome>{outcome});
        // The target is remembered whatever the outcome, so it is available for an ignored paste
        // too.
        QCOMPARE(armer->lastTarget(), fake->keys.focused);
    }

    // A new wait replaces a paste still waiting for its reader, and the
    // paste's end goes unheard, like the wait it came from.
    void aNewWaitDropsThePasteAwaitingItsReader()
    {
        fake->keys.onPaste = nullptr;
        armer->arm(5, record());
        fake->input.leftMouseUp();
        fake->clock.advance(PasteArmer::clickToPasteDelay + 0.5);
        QCOMPARE(fake->keys.pastes, 1);
        QList<PasteOutcome> second;
        armer->arm(5, [&second](PasteOutcome p) { second << p; });
        // This read would have completed the first paste as pasted, had it still been listening.
        ++fake->board.reads;
        // Must stay below the second wait's 5 s, or that wait would time out and the checks below
        // would fail.
        fake->clock.advance(PasteArmer::readPatience);
        QVERIFY(outcomes.isEmpty());
        QVERIFY(second.isEmpty());
        QVERIFY(armer->isArmed());
    }

    void refusedMonitorsStillTimeOut()
    {
        // Even with no monitor granted, the clock alone has to end the wait, so the countdown
        // cannot stay up forever.
        fake->input.refuse = true;
        armer->arm(1, record());
        fake->clock.advance(1.0);
        QCOMPARE(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled});
    }

    void goneArmerIgnoresLateEvents()
    {
        armer->arm(5, record());
        fake->input.leftMouseUp();
        // Destroyed between the click and the keystroke. The clock belongs to the platform and
        // lives on, so whatever was scheduled must not reach the dead armer, send a key or call
        // the completion.
        armer.reset();
        fake->clock.advance(1);
        QCOMPARE(fake->keys.pastes, 0);
        QVERIFY(outcomes.isEmpty());
    }
};

// Needs no display: the countdown is a fake, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(PasteArmerTest)
#include "tst_pastearmer.moc"
