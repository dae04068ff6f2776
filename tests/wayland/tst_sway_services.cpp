// SPDX-License-Identifier: MIT
// The sway services against a real headless sway and native Wayland
// programs: the window list, the front application, the focus watch that
// stands in for a click watch, and paste keystrokes through a virtual keyboard.
#include "SwayDesktop.h"
#include "WaylandSession.h"
#include "WindowOf.h"
#include "platform/wayland/wlroots/SwayFocusWatch.h"
#include "platform/wayland/wlroots/SwayWindowList.h"
#include "platform/wayland/wlroots/SwayWorkspace.h"
#include "platform/wayland/wlroots/VirtualKeyboardSender.h"

#include <QtTest>

using namespace orvel;
using swaytest::Program;

// Runs the sway services against one headless sway session that all the tests share. initTestCase
// starts the session, then the virtual keyboard, then two overlapping floating programs;
// cleanupTestCase takes them down in the reverse order. In between, the tests move focus or switch
// workspace through swaymsg and compare what the services report with sway's own tree or with the
// programs' pids. Focus carries over from one test to the next, so a test that depends on it sets
// it first. The metatype lets PasteKey be a column of test data.
Q_DECLARE_METATYPE(orvel::PasteKey)

namespace {

// The two places share x 400 to 499 and y 200 to 229, a patch of 100 × 30, so one window really
// does lie over the other.
const QRect targetPlace(200, 150, 300, 80);
const QRect colourPlace(400, 200, 160, 120);

// Gives 0 for an empty list or an entry without a pid. No started program has that pid, so the
// comparison fails instead of reading past the list.
qint64 frontPid(const std::vector<WindowDescription> &windows)
{
    return windows.empty() ? 0 : windows.front().ownerPid.value_or(0);
}

} // namespace

class TestSwayServices : public QObject {
    Q_OBJECT
    std::unique_ptr<WaylandSession> session;
    // Made before any window: the programs see a keyboard on the seat from their start.
    std::unique_ptr<VirtualKeyboardSender> keys;
    std::unique_ptr<Program> target; // orvel-paste-target
    std::unique_ptr<Program> other;  // orvel-colour-window, floating partly over it

    // The command's success alone does not end the wait: sway's tree is polled until it shows the
    // window focused. The wait runs this process's event loop, so a focus watch may be called back
    // before this returns. If the command fails, there is no wait.
    bool focus(Program &program)
    {
        return swaytest::swaymsg(QStringLiteral("[pid=%1] focus").arg(program.pid()))
            && QTest::qWaitFor(
                [&] { return swaytest::viewOf(program.pid()).value(QLatin1String("focused")).toBool(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        session = std::make_unique<WaylandSession>(options);
        QVERIFY2(session->ok(), qPrintable(session->error()));
        keys = std::make_unique<VirtualKeyboardSender>([] { return SwayIpc().focusedProgramNames(); });
        QVERIFY(keys->mayControlComputer());

        // Both places are asked for before the programs start, when no pid is known yet, so the
        // windows are matched by app_id, anchored at both ends.
        QVERIFY(swaytest::placeFloating(QStringLiteral("app_id=\"^orvel-paste-target$\""), targetPlace));
        QVERIFY(swaytest::placeFloating(QStringLiteral("app_id=\"^orvel-colour-window$\""), colourPlace));
        target = std::make_unique<Program>(QStringLiteral("orvel-paste-target"),
                                           QStringList{"0", "0", QString::number(targetPlace.width()),
                                                       QString::number(targetPlace.height())});
        QVERIFY(swaytest::waitPlaced(*target, targetPlace));
        // The 160 and 120 repeat the size of colourPlace and have to change with it, or waitPlaced
        // may not see the expected rectangle.
        other = std::make_unique<Program>(QStringLiteral("orvel-colour-window"),
                                          QStringList{"0", "0", "160", "120", "10", "200", "30"});
        QVERIFY(swaytest::waitPlaced(*other, colourPlace));
    }

    void cleanupTestCase()
    {
        // The programs and the keyboard are clients of the session's compositor, so the session
        // goes last.
        other.reset();
        target.reset();
        keys.reset();
        session.reset();
    }

    void windowListHoldsNativeWindows()
    {
        const std::optional<std::vector<WindowDescription>> windows = SwayWindowList().onScreenWindows();
        QVERIFY(windows);
        const std::optional<WindowDescription> entry = windowOf(windows, target->pid());
        QVERIFY2(entry, qPrintable(QStringLiteral("%1 windows listed").arg(windows->size())));
        QCOMPARE(entry->layer, 0);
        QCOMPARE(entry->number, 0u);
        QCOMPARE(entry->ownerName, QStringLiteral("orvel-paste-target"));
        QCOMPARE(entry->bounds.toRect(), targetPlace);
        const std::optional<WindowDescription> colour = windowOf(windows, other->pid());
        QVERIFY(colour);
        QCOMPARE(colour->ownerName, QStringLiteral("orvel-colour-window"));
    }

    // The two floating windows overlap: the one sway raised last is in front.
    void windowListFrontMostFirst_data()
    {
        QTest::addColumn<bool>("targetInFront");
        QTest::newRow("paste target raised") << true;
        QTest::newRow("colour window raised") << false;
    }
    // Whichever window was in front before, one of the two rows has to bring the other forward, so
    // a list in a fixed order cannot pass both.
    void windowListFrontMostFirst()
    {
        QFETCH(bool, targetInFront);
        Program &front = targetInFront ? *target : *other;
        QVERIFY(focus(front));
        const std::optional<std::vector<WindowDescription>> windows = SwayWindowList().onScreenWindows();
        QVERIFY(windows);
        QCOMPARE(windows->size(), std::size_t(2));
        QCOMPARE(frontPid(*windows), front.pid());
    }

    void windowListHidesOtherWorkspaces()
    {
        QVERIFY(swaytest::swaymsg(QStringLiteral("workspace 2")));
        // A failed query counts here as a list of one entry, so it is tried again and not mistaken
        // for an empty workspace.
        QTRY_VERIFY_WITH_TIMEOUT(SwayWindowList().onScreenWindows().value_or(std::vector<WindowDescription>(1)).empty(), 10000);
        // The later tests need both windows in view again. Here a failed query counts as size 0,
        // which cannot match 2 either.
        QVERIFY(swaytest::swaymsg(QStringLiteral("workspace 1")));
        QTRY_COMPARE_WITH_TIMEOUT(SwayWindowList().onScreenWindows().value_or(std::vector<WindowDescription>{}).size(), std::size_t(2), 10000);
    }

    void nothingWithoutSway()
    {
        // The negation tests the optional itself: a list that is present but empty would fail,
        // since being unable to ask differs from seeing no windows.
        QVERIFY(!SwayWindowList(session->dir() + QStringLiteral("/no-such.sock")).onScreenWindows());
        QVERIFY(!SwayWorkspace(QString()).frontApplication());
    }

    void workspaceFollowsAndMovesTheFocus()
    {
        SwayWorkspace workspace;
        QVERIFY(focus(*target));
        const std::optional<RunningApplication> front = workspace.frontApplication();
        QVERIFY(front);
        QCOMPARE(front->pid, target->pid());
        QCOMPARE(front->window, SwayTree::conId(swaytest::viewOf(target->pid())));
        QVERIFY(workspace.isActive(*front));

        QVERIFY(focus(*other));
        QVERIFY(!workspace.isActive(*front));
        // front still holds the target's pid and container id from before the focus moved, and
        // these are what bring it back. The change is polled for, as activate reports no result
        // here.
        workspace.activate(*front);
        QTRY_VERIFY_WITH_TIMEOUT(workspace.isActive(*front), 10000);
        // A default-constructed application must not count as active, even while some window has
        // the focus.
        QVERIFY(!workspace.isActive(RunningApplication{}));
    }

    void focusWatchReportsMovesToAnotherWindow()
    {
        SwayFocusWatch watch;
        // Done before the monitor is added, so that this first move is not meant to be part of the
        // count.
        QVERIFY(focus(*target));
        int moves = 0;
        const GlobalInputMonitor::Token token = watch.addLeftMouseUpMonitor([&moves] { ++moves; });
        QVERIFY(token != 0);
        // Focusing the window that has the focus moves nothing; sway's events
        // come in order, so the second command's arrival shows the first was seen.
        QVERIFY(focus(*target));
        QVERIFY(focus(*other));
        QTRY_VERIFY_WITH_TIMEOUT(moves > 0, 10000);
        // Refocusing the target adds nothing and moving to the other window adds one. The wait
        // above ends at any count over zero, so this line is what rules out two.
        QCOMPARE(moves, 1);

        watch.removeMonitor(token);
        // Made while no monitor is registered, so it should count for neither: moves stays at 1,
        // and after reaches 1 only through the next focus change.
        QVERIFY(focus(*target));
        int after = 0;
        const GlobalInputMonitor::Token again = watch.addLeftMouseUpMonitor([&after] { ++after; });
        QVERIFY(focus(*other));
        QTRY_COMPARE_WITH_TIMEOUT(after, 1, 10000);
        QCOMPARE(moves, 1); // the removed monitor heard nothing more
        watch.removeMonitor(again);
    }

    void noKeystrokesWithoutACompositor()
    {
        const QByteArray display = qgetenv("WAYLAND_DISPLAY");
        // The false name is in place only while the sender is constructed. It is put back before
        // any check can end the test early, because later child processes such as wl-copy need the
        // real display.
        qputenv("WAYLAND_DISPLAY", "orvel-no-such-display");
        VirtualKeyboardSender nowhere([] { return QStringList(); });
        qputenv("WAYLAND_DISPLAY", display);
        QVERIFY(!nowhere.mayControlComputer());
        QVERIFY(!nowhere.sendPaste(PasteKey::controlV));
    }

    void virtualKeyboardPastes_data()
    {
        QTest::addColumn<PasteKey>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+V") << PasteKey::controlV << QStringLiteral("pasted-with-ctrl-v");
        QTest::newRow("Shift+Insert") << PasteKey::shiftInsert << QStringLiteral("pasted-with-shift-insert");
    }
    void virtualKeyboardPastes()
    {
        QFETCH(PasteKey, key);
        QFETCH(QString, text);
        // wl-copy serves the clipboard while it runs; in the foreground it stays our child.
        QProcess copy;
        copy.start(QStringLiteral("wl-copy"),
                   {QStringLiteral("--foreground"), QStringLiteral("--type"), QStringLiteral("text/plain"), text});
        QVERIFY(copy.waitForStarted());
        // A started wl-copy has not necessarily set the selection yet, so the clipboard is read
        // back until it holds this row's text. The rows use different texts, so what the previous
        // row left cannot match.
        const auto clipboardHolds = [&text] {
            QProcess paste;
            paste.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"),
                                                     QStringLiteral("text/plain")});
            return paste.waitForFinished(5000) && paste.readAllStandardOutput() == text.toUtf8();
        };
        QTRY_VERIFY_WITH_TIMEOUT(clipboardHolds(), 10000);
        // Keystrokes go to whichever window has the focus, and the focus watch test leaves that on
        // the colour window.
        QVERIFY(focus(*target));
        QCOMPARE(keys->focusedProgramNames(), QStringList{QStringLiteral("orvel-paste-target")});

        QVERIFY(keys->sendPaste(key));
        // The bar has to follow the text directly, so a paste with extra characters at its end
        // does not match. wl-copy must keep running until this has passed, as it supplies the text
        // when the target asks for it.
        QTRY_VERIFY2_WITH_TIMEOUT(target->said(text.toUtf8() + "|"), target->output().constData(), 10000);
        copy.terminate();
        QVERIFY(copy.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestSwayServices)
#include "tst_sway_services.moc"
