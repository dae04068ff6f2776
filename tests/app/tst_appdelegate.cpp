// SPDX-License-Identifier: MIT
#include "ScaledCapture.h"
#include "SilentSurface.h"
#include "app/AppDelegate.h"
#include "capture/CaptureError.h"
#include "core/Localization.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "hotkeys/HotkeyManager.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <ctime>
#include <deque>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

using namespace orvel;

namespace {

// What the delegate's status item was told, kept outside the item because the delegate owns that
// one and a test can't reach it. symbols holds the full history, so a test can ask both for the
// last symbol and whether one appeared at all; menus counts the rebuilds, so a test can tell that
// exactly one took place.
struct StatusLog {
    QStringList symbols;
    int menus = 0;
    MenuModel menu; // the last one given
};

// Writes through to the log by reference, so the log must outlive the item. It does here: the log
// is a member of the test object, and cleanup() destroys the delegate with its item after each
// test.
class FakeStatusItem final : public StatusItem {
public:
    explicit FakeStatusItem(StatusLog &log) : log_(log) {}
    void setSymbol(const QString &name) override { log_.symbols << name; }
    void setMenu(const MenuModel &menu) override
    {
        ++log_.menus;
        log_.menu = menu;
    }

private:
    StatusLog &log_;
};

// Keeps the texts and drops position and hiding, so no window appears during a run. The first text
// of a wait shows its full length in seconds, which is what the tests read.
class SilentCountdown final : public CountdownDisplay {
public:
    explicit SilentCountdown(QStringList &texts) : texts_(texts) {}
    void show(const QPointF &) override {}
    void setText(const QString &text) override { texts_ << text; }
    void orderOut() override {}

private:
    QStringList &texts_;
};

using Posted = QList<QPair<QString, QString>>;

// The expected text in the language of the run (the program runs once more
// for a French-speaking user).
QString fr(const char *french, const char *english)
{
    // The language is asked at each call, so an expected text follows the language the program
    // itself uses at that moment. fromUtf8 is needed for both: accents, "×", "·" and "→" occur in
    // the literals.
    return uiLanguage() == QLatin1String("fr") ? QString::fromUtf8(french) : QString::fromUtf8(english);
}

} // namespace

// The capture flow on the in-memory platform and a manual clock: what the
// user sees (status symbol, notifications) and what happens to the paste.
class AppDelegateTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;
    // Rebuilt by launch() for each test and each data row, and reset by cleanup() while the logs
    // its parts refer to are still alive.
    std::unique_ptr<AppDelegate> app;
    StatusLog status;
    QStringList countdown;
    // Each capture takes one entry from the front. A test must queue at least as many outcomes as
    // it sets off captures, since front() on an empty deque is undefined. A test that expects no
    // capture leaves it empty and checks captureCalls.
    std::deque<std::function<CaptureResult()>> captures; // the next capture's outcome
    int captureCalls = 0;

    // Writes to the process-wide store, which the delegate reads too. The value would last into
    // the next test if init() did not remove it.
    void setBehavior(const char *behavior) { SettingsStore::standard().setValue(keys::pasteBehavior, QString::fromLatin1(behavior)); }
    // Runs the queued hand-overs from the capture worker to the main thread.
    void deliver() { QCoreApplication::processEvents(); }
    // A reference to the fake's live list, not a copy: a check made after a further step sees what
    // was posted in between, and clearing the fake's list empties this one.
    const Posted &posted() const { return fake->notifications.posted; }

    // Makes the delegate and runs its launch, as the program entry does.
    void launch()
    {
        // The delegate takes its surroundings as factories and functions. They capture this, so
        // whatever they make reports into the members of the test object, and the test object must
        // outlive the delegate.
        AppDelegate::Parts parts;
        parts.makeStatusItem = [this] { return std::make_unique<FakeStatusItem>(status); };
        parts.makeCountdown = [this] { return std::make_unique<SilentCountdown>(countdown); };
        parts.makeOverlaySurface = [](const QRectF &f, OverlayViewDelegate &) { return std::make_unique<SilentSurface>(f); };
        // The target is ignored; only the queued outcome counts. The call is counted and its entry
        // removed before the outcome runs, so an outcome that throws is used up as well and the
        // next capture gets the next entry.
        parts.capture = [this](const CaptureTarget &) {
            ++captureCalls;
            auto next = captures.front();
            captures.pop_front();
            return next();
        };
        // The job runs inside the call, with no thread, so the order of events is the same on
        // every run. Only the hand-over of its result is left in the event queue, and deliver()
        // runs that. Without deliver() a finished capture has no visible result yet.
        parts.runInBackground = [](std::function<void()> job) { job(); };
        app = std::make_unique<AppDelegate>(*fake, std::move(parts));
        app->applicationDidFinishLaunching();
    }

private slots:
    void initTestCase()
    {
        // One platform for the whole run: process-wide services (the update
        // check) keep what they were first given.
        auto p = std::make_unique<FakePlatform>();
        // The plain pointer is taken before ownership moves to the installed platform; afterwards
        // p is null. Every test reaches the fake through this pointer.
        fake = p.get();
        installPlatform(std::move(p));
    }

    void init()
    {
        // The fake outlives each test, so what tests change on it is put back here. This has to
        // come before launch() at the end, because the launch already reads part of it, such as
        // the shortcuts that are taken. Switches not listed here, such as abilities, keys.focused
        // or keysElsewhere, are put back by the tests that set them.
        fake->hotkeyRegistrar.taken.clear();
        fake->login.enabled = false;
        fake->login.failure.reset();
        fake->opened.opened.clear();
        fake->opened.revealed.clear();
        fake->board.formats.clear();
        fake->notifications.posted.clear();
        fake->keys.pastes = 0;
        // By default a paste counts as one read of the clipboard, as if the program in front had
        // taken the picture. A paste nobody reads is reported as not pasted, so tests of a
        // successful paste depend on this line.
        fake->keys.onPaste = [f = fake] { ++f->board.reads; };
        fake->desktop.front.reset();
        fake->screenSource.setMonitors({{0, 0, 2880, 1800, true, {}}});
        fake->screenSource.setPointer(RootPoint{10, 10});
        // Keep the update check on this machine.
        SettingsStore::standard().setValue(QStringLiteral("qel.remote.origin"), QStringLiteral("http://127.0.0.1:9"));
        // With the keys gone the defaults apply: wait for a click, for 5 seconds. Tests that set
        // no behaviour rely on both.
        SettingsStore::standard().remove(keys::pasteBehavior);
        SettingsStore::standard().remove(keys::waitSeconds);
        // Emptied before the launch, so the symbols and menus the launch itself sets are the first
        // entries. Tests that want only later ones note the count first and compare against it.
        status = {};
        countdown.clear();
        captures.clear();
        captureCalls = 0;
        launch();
    }

    // The delegate goes before the next init() clears the fakes, so none of them is reset under a
    // live delegate, and a wait left armed ends with its test.
    void cleanup() { app.reset(); }

    // A new interactive capture, from the menu or its shortcut, ends the wait
    // of the previous capture and says so, then opens the overlay.
    void anInteractiveCaptureCancelsTheWait_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("menu") << false;
        QTest::newRow("shortcut") << true;
    }
    void anInteractiveCaptureCancelsTheWait()
    {
        QFETCH(bool, byShortcut);
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        QVERIFY(app->armer().isArmed());

        // Key 21 with modifiers 0x1900 is the combination of the interactive slot; key 23 with the
        // same modifiers is that of the full-screen slot.
        if (byShortcut)
            fake->hotkeyRegistrar.press(FakeHotkeyRegistrar::Combination{21, 0x1900});
        else
            app->interactiveCapture();
        // There is no deliver() before these checks: the end of the old wait, its notice and the
        // opening of the overlay all happen within the call or the key press itself.
        QVERIFY(!app->armer().isArmed());
        QVERIFY(app->overlay().isActive());
        // The list is compared whole, so a second notice would fail too. The size is the result's
        // 250000 bytes divided by 1024, 244.1, shown as 244.
        QCOMPARE(posted(), (Posted{{fr("Collage annulé", "Paste cancelled"),
                                    fr("1800×1125 · 244 Ko · gardée dans ~/Pictures/Orvel, Ctrl+V reste possible",
                                       "1800×1125 · 244 KB · kept in ~/Pictures/Orvel, Ctrl+V still works")}}));
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QCOMPARE(fake->keys.pastes, 0);
    }

    // The commands that need only the last capture and the captures folder.
    void lastCaptureCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("afterACapture");
        QTest::newRow("copy again, before any capture") << "recopyLast" << false;
        QTest::newRow("copy again") << "recopyLast" << true;
        QTest::newRow("reveal, before any capture") << "revealLast" << false;
        QTest::newRow("reveal") << "revealLast" << true;
        QTest::newRow("open the folder, before any capture") << "openFolder" << false;
        QTest::newRow("open the folder") << "openFolder" << true;
    }
    void lastCaptureCommands()
    {
        QFETCH(QString, command);
        QFETCH(bool, afterACapture);
        // Called here only for its file URL, which the reveal row compares with the one the
        // delegate kept. This needs scaledCapture to give the same URL on every call.
        const CaptureResult capture = scaledCapture();
        if (afterACapture) {
            // In manual mode no wait is armed after the capture, so the clipboard and the symbol
            // stay as they are until the command under test runs.
            setBehavior("manual");
            captures = {scaledCapture};
            app->fullScreenCapture();
            deliver();
            QVERIFY(!fake->board.formats.empty());
            // Another program takes the clipboard in the meantime.
            fake->board.formats.clear();
        }
        // The folder is removed after the capture and before the command, so if it exists at the
        // end, the command made it.
        const QString folder = QDir::home().filePath(QStringLiteral("Pictures/Orvel"));
        QDir(folder).removeRecursively();
        // Taken after the capture, so the check at the end covers the command alone: none of the
        // three rebuilds the menu.
        const int menus = status.menus;

        if (command == QLatin1String("recopyLast"))
            app->recopyLast();
        else if (command == QLatin1String("revealLast"))
            app->revealLast();
        else
            app->openFolder();

        QStringList offered;
        for (const ClipboardFormat &format : fake->board.formats)
            offered << format.type;
        // Each effect is expected in its own rows and must be absent in all others. With
        // "revealLast" after a capture, for example, recopied and opened are false, so the
        // clipboard must stay without a file list and no folder may be opened.
        const bool recopied = command == QLatin1String("recopyLast") && afterACapture;
        QCOMPARE(offered.contains(QStringLiteral("text/uri-list")), recopied);
        const bool revealed = command == QLatin1String("revealLast") && afterACapture;
        QCOMPARE(fake->opened.revealed, revealed ? QStringList{capture.fileURL.toLocalFile()} : QStringList{});
        // The folder is opened whether or not a capture was made, and made if missing.
        const bool opened = command == QLatin1String("openFolder");
        QCOMPARE(fake->opened.opened, opened ? QList<QUrl>{QUrl::fromLocalFile(folder)} : QList<QUrl>{});
        QCOMPARE(QFileInfo(folder).isDir(), opened);
        // The manual capture posts its own "Capture ready" notice, so silence can be asked only of
        // the rows without a capture.
        QVERIFY(posted().isEmpty() || afterACapture);
        QCOMPARE(status.menus, menus);
    }

    // Launch at login: switched either way, the menu rebuilt to read the real
    // state, and a failure told in one notification.
    void toggleLoginItem_data()
    {
        QTest::addColumn<bool>("enabledBefore");
        QTest::addColumn<QString>("failure"); // empty: it works
        QTest::addColumn<bool>("enabledAfter");
        QTest::addColumn<bool>("checkedAfter");
        // In the two failing rows the state after equals the state before. The check mark must
        // follow that state and not the wish: a failed switch-on leaves the entry unchecked, a
        // failed switch-off leaves it checked.
        QTest::newRow("switched on") << false << QString() << true << true;
        QTest::newRow("switched off") << true << QString() << false << false;
        QTest::newRow("cannot write the entry")
            << false << QStringLiteral("~/.config/autostart is not writable") << false << false;
        QTest::newRow("cannot remove the entry")
            << true << QStringLiteral("~/.config/autostart is not writable") << true << true;
    }
    void toggleLoginItem()
    {
        QFETCH(bool, enabledBefore);
        QFETCH(QString, failure);
        QFETCH(bool, enabledAfter);
        QFETCH(bool, checkedAfter);
        fake->login.enabled = enabledBefore;
        if (!failure.isEmpty())
            fake->login.failure = failure;
        // The expected count is one more than this in every row, failures included, since a menu
        // that was not rebuilt could show a state that is not real.
        const int menus = status.menus;

        app->toggleLoginItem();

        QCOMPARE(fake->login.enabled, enabledAfter);
        QCOMPARE(status.menus, menus + 1);
        const QString title = fr("Lancer au démarrage", "Launch at login");
        // Without this flag the loop would pass when no entry has the title, as the check inside
        // it would never run.
        bool found = false;
        for (const MenuItem &item : status.menu.items)
            if (item.title == title) {
                found = true;
                QCOMPARE(item.checked, checkedAfter);
            }
        QVERIFY(found);
        if (failure.isEmpty())
            QVERIFY(posted().isEmpty());
        else
            QCOMPARE(posted(), (Posted{{fr("Lancement au démarrage", "Launch at login"), failure}}));
    }

    // Where the desktop binds the keys, nothing was refused: no "already in
    // use" at launch, and the menu says where the keys are; a service that
    // did not answer is named, with the commands that still work.
    void keysLeftToTheDesktopAtLaunch_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("fullScreenBound");
        QTest::addColumn<QString>("silent");
        QTest::addColumn<QString>("interactiveTitle");
        QTest::addColumn<QString>("fullScreenTitle");
        QTest::addColumn<QString>("body"); // empty: no notification
        // The place is a finished phrase in the user's language. The registrar hands it over and
        // the menu titles and their brackets are built around it, so the same string serves as
        // input and as part of the expected text.
        const QString sway = fr("dans la configuration de sway", "in sway's config");
        QTest::newRow("bound in the desktop's settings")
            << sway << true << QString()
            << fr("Capture interactive  (aucune touche définie dans la configuration de sway)",
                  "Interactive capture  (no key bound in sway's config)")
            << fr("Écran entier  (Ctrl+Alt+Super+5 — défini dans la configuration de sway)",
                  "Full screen  (Ctrl+Alt+Super+5 — bound in sway's config)")
            << QString();
        QTest::newRow("nowhere Orvel can read")
            << QString() << false << QString()
            << fr("Capture interactive  (aucun raccourci : associez-en un dans les réglages du clavier du bureau)",
                  "Interactive capture  (no shortcut: bind one in the desktop's keyboard settings)")
            << fr("Écran entier  (aucun raccourci : associez-en un dans les réglages du clavier du bureau)",
                  "Full screen  (no shortcut: bind one in the desktop's keyboard settings)")
            << QString();
        QTest::newRow("a silent service")
            << QString() << false << QStringLiteral("xdg-desktop-portal")
            << fr("Capture interactive  (aucun raccourci : xdg-desktop-portal n’a pas répondu)",
                  "Interactive capture  (no shortcut: xdg-desktop-portal did not answer)")
            << fr("Écran entier  (aucun raccourci : xdg-desktop-portal n’a pas répondu)",
                  "Full screen  (no shortcut: xdg-desktop-portal did not answer)")
            << fr("xdg-desktop-portal n’a pas répondu. Les commandes orvel capture-interactive et orvel "
                  "capture-screen fonctionnent toujours.",
                  "xdg-desktop-portal did not answer. The commands orvel capture-interactive and orvel capture-screen "
                  "still work.");
    }
    void keysLeftToTheDesktopAtLaunch()
    {
        QFETCH(QString, place);
        QFETCH(bool, fullScreenBound);
        QFETCH(QString, silent);
        QFETCH(QString, body);
        // init() has already launched once with no keys elsewhere. That delegate is dropped first,
        // because where the keys are is settled at launch; the notices of the first launch are
        // cleared as well.
        app.reset();
        DesktopKeys keys{place, {}, silent};
        // Only the full-screen slot gets a key. The interactive slot stays without one in every
        // row, so the first row covers both titles at once: a key bound in the desktop's settings,
        // and none bound there.
        if (fullScreenBound)
            keys.bound[ShortcutSlot::fullScreen] = QStringLiteral("Ctrl+Alt+Super+5");
        fake->hotkeyRegistrar.keysElsewhere = keys;
        fake->notifications.posted.clear();
        launch();
        // Put back right after the launch and before the first check. A failed check returns from
        // the test at once, and init() does not reset this field, so a later reset could be
        // skipped and the next tests would launch without keys of their own.
        fake->hotkeyRegistrar.keysElsewhere.reset();

        QVERIFY(app->hotkeys()->failed().empty());
        // QTEST compares with the column of that name in the current row, which is why the two
        // titles are not fetched above.
        QTEST(status.menu.items[0].title, "interactiveTitle");
        QTEST(status.menu.items[1].title, "fullScreenTitle");
        // Orvel owns no key there: none is offered as the entry's own.
        QVERIFY(status.menu.items[0].keyEquivalent.isEmpty() && status.menu.items[1].keyEquivalent.isEmpty());
        if (body.isEmpty())
            QVERIFY(posted().isEmpty());
        else
            QCOMPARE(posted(), (Posted{{fr("Raccourcis indisponibles", "Shortcuts unavailable"), body}}));
    }

    // A shortcut another program holds at launch: one notification naming the
    // slots and sending the user to the menu's real settings entry.
    void unavailableShortcutsAtLaunch_data()
    {
        QTest::addColumn<QList<uint>>("takenKeys"); // with Ctrl+Alt+Super
        QTest::addColumn<QString>("body");          // empty: no notification
        QTest::newRow("none taken") << QList<uint>{} << QString();
        // The notice lists the refused slots by their menu names, in menu order and separated by a
        // comma. Key 21 alone names the interactive capture, 23 alone the full screen, and both
        // together give one notice, not two.
        QTest::newRow("interactive")
            << QList<uint>{21}
            << fr("Capture interactive : combinaison déjà prise. Menu → Réglages… pour en choisir une autre.",
                  "Interactive capture: already in use. Menu → Settings… to choose another one.");
        QTest::newRow("full screen")
            << QList<uint>{23}
            << fr("Écran entier : combinaison déjà prise. Menu → Réglages… pour en choisir une autre.",
                  "Full screen: already in use. Menu → Settings… to choose another one.");
        QTest::newRow("both")
            << QList<uint>{21, 23}
            << fr("Capture interactive, Écran entier : combinaison déjà prise. Menu → Réglages… pour en choisir une "
                  "autre.",
                  "Interactive capture, Full screen: already in use. Menu → Settings… to choose another one.");
    }
    void unavailableShortcutsAtLaunch()
    {
        QFETCH(QList<uint>, takenKeys);
        QFETCH(QString, body);
        // The shortcuts are registered during the launch, so the combinations must be marked as
        // taken between dropping the first delegate and launching the second.
        app.reset();
        for (uint key : takenKeys)
            fake->hotkeyRegistrar.taken.insert(FakeHotkeyRegistrar::Combination{key, 0x1900});
        fake->notifications.posted.clear();
        launch();

        if (body.isEmpty()) {
            QVERIFY(posted().isEmpty());
            return;
        }
        QCOMPARE(posted(), (Posted{{fr("Raccourci indisponible", "Shortcut unavailable"), body}}));
        // The entry named is one the menu really has.
        bool named = false;
        // The entry's title must follow the arrow and end at a space, so a title that is only the
        // beginning of the word in the text does not count. Items without a title are passed over.
        for (const MenuItem &item : status.menu.items)
            named = named || (!item.title.isEmpty() && body.contains(QStringLiteral("Menu → ") + item.title + QLatin1Char(' ')));
        QVERIFY(named);
    }

    // The launch was made by init(); this test only looks at what it left. The number of menu
    // builds is left open, as only the presence of a menu matters here.
    void launchShowsTheIdleSymbolAndTheMenu()
    {
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QVERIFY(status.menus >= 1);
        QVERIFY(posted().isEmpty());
        QVERIFY(!app->lastResult());
    }

    void waitForClickThenAMenuCaptureCancelsTheWait()
    {
        captures = {scaledCapture, scaledCapture};
        app->fullScreenCapture();
        deliver();
        QCOMPARE(status.symbols.last(), StatusItem::waiting);
        QVERIFY(app->armer().isArmed());
        // The first text carries the default wait of 5 seconds, since init() removed any stored
        // value.
        QCOMPARE(countdown.first(), fr("Cliquez où coller · 5 s  (Échap annule)", "Click where to paste · 5 s  (Esc cancels)"));

        app->fullScreenCapture();
        // Checked before deliver(): the old wait ends when the new capture is asked for, not when
        // its result arrives. After deliver() the second result arms a wait of its own, so the
        // symbol is back to waiting.
        QCOMPARE(posted().size(), 1);
        QCOMPARE(posted()[0].first, fr("Collage annulé", "Paste cancelled"));
        QCOMPARE(posted()[0].second, fr("1800×1125 · 244 Ko · gardée dans ~/Pictures/Orvel, Ctrl+V reste possible",
                                        "1800×1125 · 244 KB · kept in ~/Pictures/Orvel, Ctrl+V still works"));
        deliver();
        QCOMPARE(captureCalls, 2);
        QVERIFY(app->armer().isArmed());
        QCOMPARE(status.symbols.last(), StatusItem::waiting);
    }

    // The same two captures as in the test before, but the second comes from the key. Here the old
    // wait gives way to the new one and the user is told nothing.
    void theShortcutReArmsWithoutANotice()
    {
        captures = {scaledCapture, scaledCapture};
        app->fullScreenCapture();
        deliver();
        // Ctrl+Alt+Super+5 as the platform reports it: the identifier the full-screen slot got.
        fake->hotkeyRegistrar.press(FakeHotkeyRegistrar::Combination{23, 0x1900});
        deliver();
        QCOMPARE(captureCalls, 2);
        QVERIFY(posted().isEmpty());
        QVERIFY(app->armer().isArmed());
    }

    // Nothing of Orvel's in a capture: its last notification is taken off
    // the screen first, and the capture, or the overlay with its picture of
    // the screen, waits until the desktop has let it go.
    void theLastNotificationGoesBeforeTheCapture()
    {
        setBehavior("manual");
        captures = {scaledCapture, scaledCapture};
        app->fullScreenCapture();
        deliver();
        QCOMPARE(captureCalls, 1);
        QCOMPARE(posted().size(), 1); // "Capture ready", still on screen

        // The fake now keeps the callback of each withdrawal instead of answering it, which stands
        // for a desktop that is slow to remove a notification. The delegate must do nothing until
        // the callback is run, so the count of captures stays at 1.
        fake->notifications.holdWithdrawals = true;
        app->fullScreenCapture();
        deliver();
        QCOMPARE(captureCalls, 1);
        QCOMPARE(fake->notifications.held.size(), 1u);
        // The held list is emptied before its callback runs, so the callback may ask for another
        // withdrawal without changing the list it is called from. The old list lives until the end
        // of the statement.
        std::exchange(fake->notifications.held, {}).front()();
        deliver();
        QCOMPARE(captureCalls, 2);

        // The second capture has posted a "Capture ready" of its own, so the overlay has something
        // to wait for too. It opens inside the callback, which is why no deliver() stands before
        // the last check.
        app->interactiveCapture();
        QVERIFY(!app->overlay().isActive());
        QCOMPARE(fake->notifications.held.size(), 1u);
        fake->notifications.holdWithdrawals = false;
        std::exchange(fake->notifications.held, {}).front()();
        QVERIFY(app->overlay().isActive());
    }

    // Manual, and waiting for a click where nothing tells of one (GNOME
    // tells no program of clicks or window switches): the capture is ready
    // for Ctrl+V, with no wait that could only end as cancelled.
    void manualBehaviourTellsHowToPaste_data()
    {
        QTest::addColumn<QString>("behavior");
        QTest::addColumn<bool>("watches");
        QTest::newRow("manual") << "manual" << true;
        QTest::newRow("a click nothing can see") << "waitForClick" << false;
    }
    void manualBehaviourTellsHowToPaste()
    {
        QFETCH(QString, behavior);
        QFETCH(bool, watches);
        SettingsStore::standard().setValue(keys::pasteBehavior, behavior);
        // Both ways to learn that the user went to another window are switched together. In the
        // second row neither is there, so the setting says to wait for a click but the result must
        // be the same as for manual.
        fake->abilities.clickWatch = fake->abilities.activationWatch = watches;
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        // A minute is far beyond the default wait of 5 seconds. Had a wait been armed, it would
        // have run out by now and shown up as a cancelled paste or a waiting symbol.
        fake->clock.advance(60);
        // Back to the defaults before the first check, because a failed check leaves the test and
        // init() does not touch the abilities.
        fake->abilities = {};
        QCOMPARE(posted(), (Posted{{fr("Capture prête", "Capture ready"),
                                    fr("1800×1125 · 244 Ko · Ctrl+V pour coller", "1800×1125 · 244 KB · Ctrl+V to paste")}}));
        QVERIFY(!status.symbols.contains(StatusItem::waiting));
        QCOMPARE(app->lastResult()->bytes, 250000);
        QCOMPARE(fake->keys.pastes, 0);
    }

    // A command that handed the capture over hears how it ended: every
    // command waiting on one overlay hears of its one capture.
    void commandsHearHowTheirCaptureEnded_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("full screen, stored") << "screen" << false << QStringList{"stored"};
        QTest::newRow("full screen, failed") << "screen" << true << QStringList{"failed, as notified"};
        QTest::newRow("overlay, Escape") << "interactive escape" << false << QStringList{"cancelled"};
        QTest::newRow("overlay, asked twice") << "interactive interactive" << false << QStringList{"stored", "stored"};
    }
    void commandsHearHowTheirCaptureEnded()
    {
        QFETCH(QString, steps);
        QFETCH(bool, fails);
        QFETCH(QStringList, heard);
        setBehavior("manual");
        // The two lambdas have different types, so both branches are turned into the same
        // std::function type to make the conditional valid.
        captures = {fails ? std::function<CaptureResult()>([]() -> CaptureResult { throw CaptureError::emptyRegion(); })
                          : std::function<CaptureResult()>(scaledCapture)};
        QStringList got;
        // Turns each outcome into one word, in the order of arrival. A stored result with another
        // file URL gives "?", and a failure whose text differs from the error's own message is
        // written out, so a mismatch can be read from the test's output.
        const CaptureReport record = [&got](const CaptureOutcome &o) {
            switch (o.kind) {
            case CaptureOutcome::Kind::stored:
                got << (o.result.fileURL == scaledCapture().fileURL ? QStringLiteral("stored") : QStringLiteral("?"));
                break;
            case CaptureOutcome::Kind::failed:
                got << (o.failure == CaptureError::emptyRegion().message() ? QStringLiteral("failed, as notified")
                                                                          : QStringLiteral("failed: ") + o.failure);
                break;
            case CaptureOutcome::Kind::cancelled: got << QStringLiteral("cancelled"); break;
            }
        };
        // The steps run in order with no delivery between them. In "interactive interactive" the
        // second call finds the overlay open and takes the whole screen: one capture, whose result
        // goes to both reports, hence "stored" twice.
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("screen"))
                app->fullScreenCapture(record);
            else if (step == QLatin1String("interactive"))
                app->interactiveCapture(record); // a second one takes the screen under the pointer
            else
                app->overlay().overlayCancel();
        }
        fake->clock.advance(0.25); // the overlay's answer
        deliver();
        QCOMPARE(got, heard);
        // One capture where the steps begin with "screen" or end with "interactive", none after
        // Escape. The failing row counts as one as well, because the call is counted before its
        // outcome throws.
        QCOMPARE(captureCalls, steps.startsWith(QLatin1String("screen")) || steps.endsWith(QLatin1String("interactive")) ? 1 : 0);
    }

    void failureIsOneNotification()
    {
        captures = {[]() -> CaptureResult { throw CaptureError::emptyRegion(); }};
        // The number of symbols is compared, not the last one: setting idle again would leave the
        // last one unchanged and go unnoticed.
        const int symbols = status.symbols.size();
        app->fullScreenCapture();
        deliver();
        QCOMPARE(posted(), (Posted{{fr("Capture échouée", "Capture failed"),
                                    fr("La zone demandée ne touche aucun écran.", "The area is not on any screen.")}}));
        QCOMPARE(status.symbols.size(), symbols);
        QVERIFY(!app->lastResult());
    }

    // Whatever the capture throws, the user gets one failure notice and the
    // program carries on.
    void anyExceptionIsACaptureFailure_data()
    {
        QTest::addColumn<int>("thrown");
        QTest::addColumn<QString>("body");
        QTest::newRow("a library's error") << 0 << fr("Erreur inattendue : disk on fire.", "Unexpected error: disk on fire.");
        QTest::newRow("out of memory") << 1 << fr("Erreur inattendue : std::bad_alloc.", "Unexpected error: std::bad_alloc.");
        QTest::newRow("not an exception class") << 2 << fr("Erreur inattendue.", "Unexpected error.");
    }

    void anyExceptionIsACaptureFailure()
    {
        QFETCH(int, thrown);
        QFETCH(QString, body);
        // Two outcomes: the first throws what the row asks for, the second succeeds and shows that
        // the delegate still works after the failure. The int has no what(), so its notice carries
        // no detail after "Unexpected error".
        captures = {[thrown]() -> CaptureResult {
                        if (thrown == 0)
                            throw std::runtime_error("disk on fire");
                        if (thrown == 1)
                            throw std::bad_alloc();
                        throw 42;
                    },
                    scaledCapture};
        app->fullScreenCapture();
        deliver();
        QCOMPARE(posted(), (Posted{{fr("Capture échouée", "Capture failed"), body}}));
        QVERIFY(!app->lastResult());
        app->fullScreenCapture();
        deliver();
        QVERIFY(app->lastResult());
    }

    // The success symbol shows once the keystroke has gone out, never for a
    // paste that did not happen.
    void immediateFlashesOnceThePasteIsSent()
    {
        setBehavior("immediate");
        fake->desktop.front = RunningApplication{42, 7};
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        // The result has been delivered but the clock has not moved: the keystroke is on a delay,
        // and the symbol must not run ahead of it. The next 0.25 seconds cover the delay, and 0.9
        // more cover the flash.
        QVERIFY(!status.symbols.contains(StatusItem::success));
        QCOMPARE(fake->keys.pastes, 0);
        fake->clock.advance(0.25);
        QCOMPARE(fake->keys.pastes, 1);
        QCOMPARE(status.symbols.last(), StatusItem::success);
        fake->clock.advance(0.9);
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QVERIFY(posted().isEmpty());
    }

    void aPasteThatCannotArriveIsNoSuccess_data()
    {
        QTest::addColumn<QString>("behavior");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("body");
        const QString picture = fr("1800×1125 · 244 Ko · un terminal ne colle pas d’image ; elle est dans le "
                                   "presse-papiers, Ctrl+V pour la coller ailleurs",
                                   "1800×1125 · 244 KB · a terminal cannot take a picture; "
                                   "it is on the clipboard, Ctrl+V pastes it elsewhere");
        const QString file = fr("1800×1125 · 244 Ko · un terminal ne colle pas de fichier ; elle est dans le "
                                "presse-papiers, Ctrl+V pour la coller ailleurs",
                                "1800×1125 · 244 KB · a terminal cannot take a file; "
                                "it is on the clipboard, Ctrl+V pastes it elsewhere");
        const QString noKeys = fr("1800×1125 · 244 Ko · ce bureau ne laisse pas Orvel taper au clavier ; elle est "
                                  "dans le presse-papiers, Ctrl+V pour la coller ailleurs",
                                  "1800×1125 · 244 KB · this desktop does not let Orvel type; "
                                  "it is on the clipboard, Ctrl+V pastes it elsewhere");
        // The rows pair a behaviour with a reason the paste can't arrive. A terminal refuses a
        // picture or a file, while the path rows fail because typing is not allowed at all. The
        // text depends on the reason and the mode, not on the behaviour.
        QTest::newRow("click into a terminal, picture") << "waitForClick" << "imageJPEG" << true << picture;
        QTest::newRow("click into a terminal, file") << "waitForClick" << "fileURL" << true << file;
        QTest::newRow("immediate into a terminal, picture") << "immediate" << "imageJPEG" << true << picture;
        QTest::newRow("click, no right to type") << "waitForClick" << "path" << false << noKeys;
        QTest::newRow("immediate, no right to type") << "immediate" << "path" << false << noKeys;
    }
    void aPasteThatCannotArriveIsNoSuccess()
    {
        QFETCH(QString, behavior);
        QFETCH(QString, mode);
        QFETCH(bool, trusted);
        QFETCH(QString, body);
        SettingsStore::standard().setValue(keys::pasteBehavior, behavior);
        SettingsStore::standard().setValue(keys::pasteMode, mode);
        fake->keys.trusted = trusted;
        fake->keys.focused = {QStringLiteral("xfce4-terminal"), QStringLiteral("Xfce4-terminal")};
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        // The click is sent in every row, also in the immediate ones, and must not lead to a paste
        // in any of them.
        fake->input.leftMouseUp();
        fake->clock.advance(0.25);
        // Put back before the checks, since a failed check returns at once and init() resets
        // neither these two fields nor the paste mode. A left-over terminal in focused would make
        // later pastes fail.
        fake->keys.trusted = true;
        fake->keys.focused.clear();
        SettingsStore::standard().remove(keys::pasteMode);

        QCOMPARE(fake->keys.pastes, 0);
        QVERIFY(!status.symbols.contains(StatusItem::success));
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QCOMPARE(posted(), (Posted{{fr("Pas collée", "Not pasted"), body}}));
    }

    // The keystroke went out, but the program asked for none of the forms:
    // Orvel says so by the program's name, with no success flash.
    void aPasteNobodyReadsIsNoSuccess_data()
    {
        QTest::addColumn<QString>("behavior");
        QTest::addColumn<QStringList>("focused");
        QTest::addColumn<QString>("body");
        const QString thunar = fr("Thunar n’a rien pris dans le presse-papiers ; la capture y est toujours, Ctrl+V "
                                  "pour la coller ailleurs",
                                  "Thunar took nothing from the clipboard; the capture is still there, Ctrl+V pastes "
                                  "it elsewhere");
        const QString unknown = fr("Le programme n’a rien pris dans le presse-papiers ; la capture y est toujours, "
                                   "Ctrl+V pour la coller ailleurs",
                                   "The program took nothing from the clipboard; the capture is still there, Ctrl+V "
                                   "pastes it elsewhere");
        const QStringList names{QStringLiteral("thunar"), QStringLiteral("Thunar")};
        QTest::newRow("click, named") << "waitForClick" << names << thunar;
        QTest::newRow("immediate, named") << "immediate" << names << thunar;
        // The name shown is taken from what the focused window reports. The pair "thunar" and
        // "Thunar" and the id "org.xfce.Thunar" both give "Thunar"; an empty list gives "The
        // program".
        QTest::newRow("click, an app id") << "waitForClick" << QStringList{QStringLiteral("org.xfce.Thunar")} << thunar;
        QTest::newRow("click, unknown") << "waitForClick" << QStringList{} << unknown;
    }
    void aPasteNobodyReadsIsNoSuccess()
    {
        QFETCH(QString, behavior);
        QFETCH(QStringList, focused);
        QFETCH(QString, body);
        SettingsStore::standard().setValue(keys::pasteBehavior, behavior);
        fake->desktop.front = RunningApplication{42, 7};
        fake->keys.focused = focused;
        // The keystroke is still counted, but nothing reads the clipboard any more. That is the
        // only difference from a paste that succeeds.
        fake->keys.onPaste = nullptr;
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        fake->input.leftMouseUp();
        fake->clock.advance(0.25);
        QCOMPARE(fake->keys.pastes, 1);
        // The 0.25 seconds above already use up part of the patience. With a keystroke 0.18
        // seconds after the click, 0.07 have passed, so this step ends 0.03 short of the limit and
        // the next 0.2 go 0.17 past it. A keystroke sooner than 0.15 seconds after the click would
        // reach the limit before the check for silence.
        fake->clock.advance(PasteArmer::readPatience - 0.1);
        QVERIFY(posted().isEmpty());
        fake->clock.advance(0.2);
        fake->keys.focused.clear();

        QVERIFY(!status.symbols.contains(StatusItem::success));
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QCOMPARE(posted(), (Posted{{fr("Pas collée", "Not pasted"), body}}));
    }

    // The default behaviour from start to end, with no setting written. The paste must be out 0.18
    // seconds after the button is released, and 0.9 seconds later the flash must be over.
    void aClickPastesAndFlashes()
    {
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        fake->input.leftMouseUp();
        fake->clock.advance(0.18);
        QCOMPARE(fake->keys.pastes, 1);
        QCOMPARE(status.symbols.last(), StatusItem::success);
        fake->clock.advance(0.9);
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QVERIFY(posted().isEmpty());
    }

    // The tray's success flash means "it has been pasted". In manual mode
    // nothing is pasted: the notification says the capture is ready and the
    // symbol stays idle.
    void successFlashFollowsAPaste_data()
    {
        QTest::addColumn<QString>("behavior");
        QTest::addColumn<QString>("userDoes"); // after the capture: click, escape or nothing
        QTest::addColumn<bool>("flashes");
        QTest::newRow("wait for click, a click") << "waitForClick" << "click" << true;
        QTest::newRow("wait for click, Esc") << "waitForClick" << "escape" << false;
        QTest::newRow("wait for click, time runs out") << "waitForClick" << "nothing" << false;
        QTest::newRow("immediate") << "immediate" << "nothing" << true;
        QTest::newRow("manual") << "manual" << "nothing" << false;
        QTest::newRow("manual, a click") << "manual" << "click" << false;
    }
    void successFlashFollowsAPaste()
    {
        QFETCH(QString, behavior);
        QFETCH(QString, userDoes);
        QFETCH(bool, flashes);
        SettingsStore::standard().setValue(keys::pasteBehavior, behavior);
        captures = {scaledCapture};
        // The launch has already added symbols; only those from this position on belong to the
        // capture.
        const qsizetype before = status.symbols.size();
        app->fullScreenCapture();
        deliver();
        if (userDoes == QLatin1String("click"))
            fake->input.leftMouseUp();
        else if (userDoes == QLatin1String("escape"))
            fake->input.keyDown(53);
        // Longer than the default wait of 5 seconds, so a row where the user does nothing reaches
        // the end of the wait, and a flash after a paste is over as well. The symbol is therefore
        // idle at the end of every row.
        fake->clock.advance(6);
        const QStringList shown = status.symbols.mid(before);
        QCOMPARE(shown.contains(StatusItem::success), flashes);
        QCOMPARE(status.symbols.last(), StatusItem::idle);
        QCOMPARE(fake->keys.pastes, flashes ? 1 : 0);
    }

    void shortWaitsAreRaisedToTwoSeconds()
    {
        // A stored wait of 1 second is below the minimum, so the first countdown text must say 2.
        // The value is raised when it is used; the test stores it without any check.
        SettingsStore::standard().setValue(keys::waitSeconds, 1);
        captures = {scaledCapture};
        app->fullScreenCapture();
        deliver();
        QCOMPARE(countdown.first(), fr("Cliquez où coller · 2 s  (Échap annule)", "Click where to paste · 2 s  (Esc cancels)"));
    }

    void anInteractiveCaptureCancelledInTheOverlayDoesNothing()
    {
        app->interactiveCapture();
        QVERIFY(app->overlay().isActive());
        // Key 53 is Escape. The true result means that the overlay took the key. The clock and the
        // queue then run on, so a capture that was merely delayed would still be counted.
        QVERIFY(fake->local.keyDown(53));
        fake->clock.advance(1);
        deliver();
        QCOMPARE(captureCalls, 0);
        QVERIFY(posted().isEmpty());
        QCOMPARE(status.symbols.last(), StatusItem::idle);
    }

    // An unreadable settings file is moved aside at the first read that finds
    // it, wherever that is, and the user is told once where the copy is.
    void anUnreadableSettingsFileIsToldOnce_data()
    {
        QTest::addColumn<bool>("byCapture"); // else the menu's rebuild reads first
        QTest::newRow("found by the menu") << false;
        QTest::newRow("found by a capture") << true;
    }
    void anUnreadableSettingsFileIsToldOnce()
    {
        QFETCH(bool, byCapture);
        const QString path = SettingsStore::standard().filePath();
        const QFileInfo info(path);
        const QStringList pattern{info.fileName() + QStringLiteral(".corrupt-*")};
        // Copies that are already there, from an earlier run for example, are noted by name and
        // taken out of the later list, so that exactly one new copy can be asked for.
        const QStringList before = QDir(info.absolutePath()).entryList(pattern, QDir::Files);
        {
            // The file lives in a block of its own, so it is flushed and closed before its times
            // are changed. A write on closing after that would set the modification time to now
            // again. The text breaks off after the colon, which is not valid JSON.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(f.write("{\"pasteBehavior\": ") > 0);
        }
        // An hour old: no edit in progress that a read should wait for.
        timespec times[2] {};
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        // The first entry is the access time, the second the modification time. Both become an
        // hour old.
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);

        // Either path makes the first read of the broken file: the capture reads the settings for
        // its work, the other branch for the menu. The result must be the same, one copy and one
        // notice.
        if (byCapture) {
            captures = {scaledCapture};
            app->fullScreenCapture();
        } else {
            app->rebuildMenu();
        }
        deliver();
        // The capture's outcome is read on the main thread, and the notice is
        // queued from there in turn.
        deliver();
        QStringList copies = QDir(info.absolutePath()).entryList(pattern, QDir::Files);
        for (const QString &name : before)
            copies.removeOne(name);
        QCOMPARE(copies.size(), 1);
        const QString copy = info.absoluteDir().absoluteFilePath(copies.first());
        QCOMPARE(posted(), (Posted{{fr("Réglages illisibles", "Settings could not be read"),
                                    fr("Le fichier illisible a été déplacé vers %1 ; les réglages ont repris leurs "
                                       "valeurs par défaut.",
                                       "The unreadable file was moved to %1; the settings are back to their defaults.")
                                        .arg(copy)}}));

        // Later reads find no unreadable file: nothing more is said.
        app->rebuildMenu();
        QCOMPARE(pasteBehavior(), PasteBehavior::waitForClick);
        // The settings are back to their defaults, so the local origin of the update check is gone
        // and is written again. The write also puts a valid file in place, and the notice must not
        // come a second time.
        SettingsStore::standard().setValue(QStringLiteral("qel.remote.origin"), QStringLiteral("http://127.0.0.1:9"));
        deliver();
        QCOMPARE(posted().size(), 1);
        // Removes the copy this row made, so that nothing piles up next to the settings file from
        // row to row.
        QVERIFY(QFile::remove(copy));
    }

    // The second press closes the overlay at once but the capture follows only after a short
    // delay, so the clock has to move by 0.12 seconds before the count can be 1. The two presses
    // together give a single capture.
    void theInteractiveShortcutTwiceTakesTheScreen()
    {
        captures = {scaledCapture};
        fake->hotkeyRegistrar.press(FakeHotkeyRegistrar::Combination{21, 0x1900});
        QVERIFY(app->overlay().isActive());
        fake->hotkeyRegistrar.press(FakeHotkeyRegistrar::Combination{21, 0x1900});
        QVERIFY(!app->overlay().isActive());
        fake->clock.advance(0.12);
        deliver();
        QCOMPARE(captureCalls, 1);
    }
};

// The application object comes first, as the test and the delegate need it for events and
// settings, and it is destroyed last. The value from qExec becomes the exit code: 0 when every
// test passed, otherwise not 0.
int main(int argc, char **argv)
{
    QApplication a(argc, argv);
    AppDelegateTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appdelegate.moc"
