// SPDX-License-Identifier: MIT
#include "overlay/OverlayController.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>

using namespace orvel;

namespace {

// Shared record of what the controller did to its surfaces. It belongs to the test, so it can
// still be read after the controller has dropped them.
struct SurfaceLog {
    int made = 0;
    // Net count: orderFront adds one and orderOut takes one away, so 0 means that every surface
    // shown was also taken down.
    int onScreen = 0;
    int keyed = 0;
    QList<QRectF> frames;
    QList<OverlayState> states; // the latest state of every surface made
};

class FakeSurface final : public OverlaySurface {
public:
    // index_ takes the value of made before the increment, so the first surface gets 0. Each
    // construction also appends one entry to frames and one to states, which keeps index_ valid as
    // the position in both lists.
    FakeSurface(SurfaceLog &log, const QRectF &frame) : log_(log), frame_(frame), index_(log.made++)
    {
        log_.frames << frame;
        log_.states << OverlayState{};
    }
    QRectF frame() const override { return frame_; }
    // Overwrites this surface's own slot; earlier states are not kept.
    void setState(const OverlayState &s) override { log_.states[index_] = s; }
    void orderFront() override { ++log_.onScreen; }
    void makeKey() override { ++log_.keyed; }
    void orderOut() override { --log_.onScreen; }

private:
    SurfaceLog &log_;
    QRectF frame_;
    int index_;
};

// A window of another program, as the window list reports it.
WindowDescription windowEntry(std::uint32_t number, QRectF bounds)
{
    WindowDescription w;
    w.ownerPid = 999999;
    w.number = number;
    w.bounds = bounds;
    w.ownerName = QStringLiteral("editor");
    return w;
}

using Answer = std::optional<std::optional<CaptureTarget>>; // outer: answered at all

// Flattens both optional layers and the variant into one string, so data rows can state the
// expected answer as text. The outer layer is tested first because the inner one exists only after
// an answer.
QString describe(const Answer &a)
{
    if (!a)
        return QStringLiteral("no answer");
    if (!*a)
        return QStringLiteral("nothing");
    if (auto *w = std::get_if<CaptureTarget::Window>(&(*a)->value))
        return QStringLiteral("window(%1)").arg(w->id);
    if (auto *r = std::get_if<CaptureTarget::Rect>(&(*a)->value))
        return QStringLiteral("rect(%1, %2, %3, %4)").arg(r->rect.x()).arg(r->rect.y()).arg(r->rect.width()).arg(r->rect.height());
    // Reached by whatever alternative is neither a window nor a rectangle.
    return QStringLiteral("fullScreen");
}

} // namespace

// Drives the controller without a display: the fake platform supplies monitors, windows, pointer,
// keys and time, the tests call the view delegate methods directly, and the results are read from
// log and answer. Time moves only through the fake clock, so hover ticks and the delayed answer
// happen exactly when a test advances it.
class OverlayControllerTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;
    std::unique_ptr<OverlayController> overlay;
    SurfaceLog log;
    Answer answer;
    // Counted apart from answer, since a second completion with the same value would otherwise go
    // unnoticed.
    int answers = 0;

    void open()
    {
        overlay->begin([this](std::optional<CaptureTarget> t) {
            answer = t;
            ++answers;
        });
    }
    // Root pixels of a 1440x1000 primary at the root origin: bottom-left y = 1000 - root y.
    void pointerAt(QPointF bottomLeft) { fake->screenSource.setPointer(RootPoint{int(bottomLeft.x()), int(1000 - bottomLeft.y())}); }
    // The completion runs only after answerDelay has passed on the fake clock, so reading answer
    // without this step would give "no answer".
    QString settle()
    {
        fake->clock.advance(OverlayController::answerDelay);
        return describe(answer);
    }

private slots:
    void init()
    {
        auto p = std::make_unique<FakePlatform>();
        // The raw pointer is taken before the move, which leaves p empty; the installed platform
        // remains reachable through fake.
        fake = p.get();
        installPlatform(std::move(p));
        fake->screenSource.setMonitors({{0, 0, 1440, 1000, true, {}}});
        // A 600x400 window whose top-left is at (100, 100) of the top-left space.
        fake->windows.entries = std::vector<WindowDescription>{windowEntry(77, QRectF(100, 100, 600, 400))};
        pointerAt({1200, 900}); // over no window
        // The log and the answer are cleared for each test function and each data row, so surface
        // indexes start at 0 again.
        log = {};
        answer.reset();
        answers = 0;
        overlay = std::make_unique<OverlayController>(
            *fake, [this](const QRectF &frame, OverlayViewDelegate &) { return std::make_unique<FakeSurface>(log, frame); });
    }
    // The controller refers to the fake platform, so it goes before the next init installs another
    // one.
    void cleanup() { overlay.reset(); }

    void opensOneWindowPerScreen()
    {
        fake->screenSource.setMonitors({{0, 0, 1440, 1000, true, {}}, {1440, 0, 1920, 1080, false, {}}});
        pointerAt({1500, 500});
        open();
        QVERIFY(overlay->isActive());
        // The second monitor ends at root y 1080, below the primary's 1000, so its bottom-left
        // origin is 1000 - 1080 = -80.
        QCOMPARE(log.frames, (QList<QRectF>{{0, 0, 1440, 1000}, {1440, -80, 1920, 1080}}));
        QCOMPARE(log.onScreen, 2);
        // Both surfaces are shown but just one is made key.
        QCOMPARE(log.keyed, 1);
        QCOMPARE(fake->local.active(), std::size_t(1));
        QCOMPARE(fake->screenChangeSource.observers(), std::size_t(1));
    }

    void clicks_data()
    {
        QTest::addColumn<QPointF>("press"); // bottom-left space
        QTest::addColumn<QPointF>("release");
        QTest::addColumn<QString>("expected");
        // The window spans x 100..700 and, in the bottom-left space, y 500..900.
        QTest::newRow("still") << QPointF(300, 700) << QPointF(300, 700) << "window(77)";
        QTest::newRow("moved 4 points") << QPointF(300, 700) << QPointF(304, 700) << "window(77)";
        // 3 across and 4 up make a distance of exactly 5, which still counts as a click.
        QTest::newRow("moved exactly 5 points") << QPointF(300, 700) << QPointF(303, 704) << "window(77)";
        QTest::newRow("beside every window: the screen") << QPointF(1200, 100) << QPointF(1200, 100)
                                                         << "rect(0, 0, 1440, 1000)";
    }

    void clicks()
    {
        QFETCH(QPointF, press);
        QFETCH(QPointF, release);
        QFETCH(QString, expected);
        pointerAt(press);
        open();
        fake->clock.advance(1.0 / 60); // a hover tick finds the window under the pointer
        // The highlight is in the bottom-left space: the window's bottom edge at 100 + 400 = 500
        // from the top gives y = 1000 - 500 = 500. The row beside the window has nothing to
        // highlight.
        if (!expected.startsWith("rect"))
            QCOMPARE(log.states[0].hoveredWindow, std::optional<QRectF>(QRectF(100, 500, 600, 400)));
        overlay->overlayMouseDown(press);
        overlay->overlayMouseDragged(release);
        QVERIFY(!log.states[0].isDragging);
        overlay->overlayMouseUp(release);
        QCOMPARE(settle(), expected);
    }

    void drags_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QString>("expected");
        // The answer uses the top-left space: the upper edge at y 250 becomes 1000 - 250 = 750.
        QTest::newRow("down-right") << QPointF(100, 100) << QPointF(300, 250) << "rect(100, 750, 200, 150)";
        QTest::newRow("mirrored") << QPointF(300, 250) << QPointF(100, 100) << "rect(100, 750, 200, 150)";
        // One side under 8 is enough to drop the selection, however long the other one is.
        QTest::newRow("200 x 7 is nothing") << QPointF(100, 100) << QPointF(300, 107) << "nothing";
        QTest::newRow("8 x 8 is enough") << QPointF(100, 100) << QPointF(108, 108) << "rect(100, 892, 8, 8)";
        // 5.66 points: just past the threshold, so a drag (too small to keep).
        QTest::newRow("moved 4, 4 is a drag") << QPointF(300, 700) << QPointF(304, 704) << "nothing";
    }

    void drags()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QString, expected);
        open();
        overlay->overlayMouseDown(from);
        overlay->overlayMouseDragged(to);
        QVERIFY(log.states[0].isDragging);
        // The state keeps the selection in the bottom-left space of the views; only the answer is
        // flipped.
        QCOMPARE(log.states[0].selection, std::optional<QRectF>(spannedRect(from, to)));
        QVERIFY(!log.states[0].hoveredWindow);
        overlay->overlayMouseUp(to);
        QCOMPARE(settle(), expected);
    }

    void escapeAndRightClickAnswerNothing()
    {
        open();
        // keyDown returns whether the overlay consumed the key: key 0 passes through and leaves
        // the overlay open, while 53 is swallowed and closes it.
        QVERIFY2(!fake->local.keyDown(0), "other keys reach the program");
        QVERIFY(overlay->isActive());
        QVERIFY2(fake->local.keyDown(53), "Escape goes no further");
        QCOMPARE(settle(), QStringLiteral("nothing"));

        // The same controller is opened again after its first answer. answer still holds the
        // earlier "nothing", so the final count of 2 is what shows that the second session
        // answered too.
        open();
        overlay->overlayMouseDown({10, 10});
        overlay->overlayMouseDragged({200, 200});
        overlay->overlayCancel();
        QCOMPARE(settle(), QStringLiteral("nothing"));
        QCOMPARE(answers, 2);
    }

    void beginTwiceKeepsTheFirstCompletion()
    {
        open();
        bool secondCalled = false;
        overlay->begin([&secondCalled](std::optional<CaptureTarget>) { secondCalled = true; });
        // The second begin makes no surface: the one made belongs to the first call on the single
        // monitor.
        QCOMPARE(log.made, 1);
        overlay->overlayCancel();
        // Well past the answer delay, so a second completion would have had time to run.
        fake->clock.advance(1);
        QCOMPARE(answers, 1);
        QVERIFY(!secondCalled);
    }

    void shortcutAgainTakesTheScreenUnderThePointer()
    {
        open();
        // The pointer is over window 77, where a click would answer the window; the shortcut
        // answers the whole screen instead.
        pointerAt({300, 700}); // even over a window
        overlay->captureScreenUnderPointer();
        QCOMPARE(settle(), QStringLiteral("rect(0, 0, 1440, 1000)"));
    }

    void screenChangeDuringADragKeepsTheOverlayOpen()
    {
        open();
        overlay->overlayMouseDown({100, 100});
        overlay->overlayMouseDragged({400, 400});
        fake->screenSource.setMonitors({{0, 0, 1440, 1000, true, {}}, {1440, 0, 800, 600, false, {}}});
        fake->screenChangeSource.notify();
        QVERIFY(overlay->isActive());
        QCOMPARE(log.made, 3); // the old window closed, two new ones
        QCOMPARE(log.onScreen, 2);
        // Index 0 is the closed surface; 1 and 2 are the new ones, and they start without the
        // drag.
        QVERIFY(!log.states[1].isDragging);
        // The release of the abandoned drag is a click now: the screen under the pointer.
        overlay->overlayMouseUp({400, 400});
        // Both (400, 400) and the pointer's place from init, (1200, 900), are on the first screen
        // and outside the window, hence that screen's rectangle.
        QCOMPARE(settle(), QStringLiteral("rect(0, 0, 1440, 1000)"));
    }

    void noScreensAnswerNothing()
    {
        fake->screenSource.setMonitors({});
        open();
        QVERIFY(!overlay->isActive());
        QCOMPARE(log.made, 0);
        // Without a screen the overlay never becomes active, yet the caller still gets its
        // completion, after the usual delay.
        QCOMPARE(settle(), QStringLiteral("nothing"));
    }

    void answersOnlyAfterTheWindowsAreGone()
    {
        open();
        overlay->overlayCancel();
        // Surfaces, key handler and screen observer are gone as soon as the cancel returns, while
        // the answer is still pending.
        QCOMPARE(log.onScreen, 0);
        QVERIFY(!overlay->isActive());
        QCOMPARE(fake->local.active(), std::size_t(0));
        QCOMPARE(fake->screenChangeSource.observers(), std::size_t(0));
        // The two steps bracket the delay: nothing at 0.11, the answer by 0.12.
        fake->clock.advance(0.11);
        QCOMPARE(answers, 0);
        fake->clock.advance(0.01);
        QCOMPARE(answers, 1);
        QCOMPARE(fake->clock.pending(), std::size_t(0)); // no hover timer left behind
    }

    void hoverRedrawsOnlyWhenTheWindowChanges()
    {
        open();
        QVERIFY(!log.states[0].hoveredWindow);
        pointerAt({300, 700});
        fake->clock.advance(1.0 / 60);
        QVERIFY(log.states[0].hoveredWindow);
        log.states[0] = OverlayState{}; // would stay cleared unless redrawn
        // Still inside the same window, so the tick finds no change and sends no state.
        pointerAt({310, 710});
        fake->clock.advance(1.0 / 60);
        QVERIFY(!log.states[0].hoveredWindow);
    }

    // Wayland names windows by no number (all are 0), and where the desktop
    // knows the pointer only roughly (sway says which output has the focus),
    // the views' own pointer events say where it is: the highlight moves from
    // one window to the next.
    void hoverFollowsTheViewsPointerOverWindowsWithoutNumbers()
    {
        fake->windows.entries = std::vector<WindowDescription>{windowEntry(0, QRectF(100, 100, 400, 300)),
                                                               windowEntry(0, QRectF(700, 100, 400, 300))};
        pointerAt({300, 700}); // the desktop's guess: over the first, and it stays there
        open();
        // The highlight is there right after opening, before any tick. The window's bottom edge at
        // 100 + 300 = 400 gives y = 1000 - 400 = 600.
        QCOMPARE(log.states[0].hoveredWindow, std::optional<QRectF>(QRectF(100, 600, 400, 300)));
        for (const auto &[at, highlight] : {std::pair{QPointF(900, 700), QRectF(700, 600, 400, 300)},
                                            std::pair{QPointF(300, 650), QRectF(100, 600, 400, 300)},
                                            std::pair{QPointF(1300, 200), QRectF()}}) {
            // The fake desktop pointer stays over the first window throughout, so the move to the
            // second window and the final empty highlight can come only from the position passed
            // here. With both numbers 0, the windows differ by their bounds alone.
            overlay->overlayMouseMoved(at);
            fake->clock.advance(1.0 / 60);
            // No highlight is compared as an empty rectangle, which is what the last pair expects.
            QCOMPARE(log.states[0].hoveredWindow.value_or(QRectF()), highlight);
        }
    }
};

// No GUI application is created; the fake surfaces and the fake clock need neither a display nor a
// running event loop.
QTEST_GUILESS_MAIN(OverlayControllerTest)
#include "tst_overlaycontroller.moc"
