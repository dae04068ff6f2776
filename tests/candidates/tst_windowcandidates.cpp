// SPDX-License-Identifier: MIT
#include "overlay/WindowCandidates.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>

#include <unistd.h>

#include <cmath>
#include <functional>

using namespace orvel;

// Lets these types be columns of the data tables. The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(std::optional<orvel::ScreenWindow>)
Q_DECLARE_METATYPE(orvel::WindowDescription)
Q_DECLARE_METATYPE(std::vector<orvel::WindowDescription>)

namespace {

// Handed to the filter in place of the real process number, and different from the 4242 of
// ordinary().
constexpr qint64 ownPid = 1000;

// An ordinary window of another program; each row changes one thing.
WindowDescription ordinary()
{
    WindowDescription w;
    w.ownerPid = 4242;
    w.alpha = 1.0;
    w.number = 77;
    w.bounds = QRectF(10, 20, 300, 200);
    w.ownerName = QStringLiteral("Editor");
    return w;
}

// Starts from a new ordinary() each time, so a row differs from a kept window in that one change
// only.
WindowDescription changed(const std::function<void(WindowDescription &)> &change)
{
    WindowDescription w = ordinary();
    change(w);
    return w;
}

WindowDescription numbered(std::uint32_t number)
{
    return changed([number](WindowDescription &w) { w.number = number; });
}

// What the filter should make of ordinary(). Number, bounds and owner name must be kept equal to
// those set there.
const ScreenWindow editor{77, QRectF(10, 20, 300, 200), QStringLiteral("Editor")};

ScreenWindow withBounds(const QRectF &r)
{
    ScreenWindow w = editor;
    w.cgBounds = r;
    return w;
}

// Turns a result into text, so that a failed comparison prints both windows instead of only saying
// that they differ.
QString describe(const std::optional<ScreenWindow> &w)
{
    if (!w)
        return QStringLiteral("none");
    const QRectF &r = w->cgBounds;
    return QStringLiteral("%1 (%2,%3 %4x%5) '%6'")
        .arg(w->id).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(w->ownerName);
}

} // namespace

class WindowCandidatesTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;

private slots:
    void initTestCase()
    {
        auto p = std::make_unique<FakePlatform>();
        // The plain pointer is taken before the move gives the ownership away. The tests use it to
        // change what the installed platform reports.
        fake = p.get();
        installPlatform(std::move(p));
    }

    void oneEntry_data()
    {
        QTest::addColumn<WindowDescription>("entry");
        QTest::addColumn<std::optional<ScreenWindow>>("expected");
        const std::optional<ScreenWindow> none;
        const std::optional<ScreenWindow> kept = editor;
        const auto bounds = [](QRectF r) { return changed([r](WindowDescription &w) { w.bounds = r; }); };

        QTest::newRow("ordinary window") << ordinary() << kept;

        // The limit of 40 is inclusive, and each side is measured alone: in the next two rows one
        // side is 39.5 and the other 400, and the window is dropped.
        QTest::newRow("exactly 40x40") << bounds({10, 20, 40, 40}) << std::optional(withBounds({10, 20, 40, 40}));
        QTest::newRow("39.5 wide") << bounds({10, 20, 39.5, 400}) << none;
        QTest::newRow("39.5 tall") << bounds({10, 20, 400, 39.5}) << none;
        // Kept as reported, measured by magnitude.
        QTest::newRow("negative sizes") << bounds({10, 20, -50, -60}) << std::optional(withBounds({10, 20, -50, -60}));
        // Every ordering comparison with NaN is false, so a filter that only asked "is it smaller
        // than 40" would let this window through.
        QTest::newRow("width not a number") << bounds({10, 20, std::nan(""), 200}) << none;

        const auto alpha = [](std::optional<double> a) { return changed([a](WindowDescription &w) { w.alpha = a; }); };
        // The limit itself is dropped: 0.05 is out and 0.06 is in.
        QTest::newRow("alpha 0.05") << alpha(0.05) << none;
        QTest::newRow("alpha 0") << alpha(0.0) << none;
        QTest::newRow("alpha 0.06") << alpha(0.06) << kept;
        // A window that reports no alpha is treated as visible.
        QTest::newRow("no alpha") << alpha(std::nullopt) << kept;

        const auto layer = [](int l) { return changed([l](WindowDescription &w) { w.layer = l; }); };
        // Layers on both sides of the ordinary one are dropped, so the filter cannot test for just
        // "above" or just "below".
        QTest::newRow("layer 3") << layer(3) << none;
        QTest::newRow("desktop layer") << layer(-1000) << none;

        const auto pid = [](std::optional<qint64> p) { return changed([p](WindowDescription &w) { w.ownerPid = p; }); };
        QTest::newRow("own pid") << pid(ownPid) << none;
        // Without a known owner the window cannot be told to be ours, so it stays.
        QTest::newRow("no pid") << pid(std::nullopt) << kept;

        ScreenWindow highest = editor;
        // The number uses all 32 bits and would turn into -1 in a signed int.
        highest.id = 0xFFFFFFFF;
        QTest::newRow("largest number") << numbered(0xFFFFFFFF) << std::optional(highest);
        // A desktop that captures windows by their frame gives no X id.
        ScreenWindow byFrame = editor;
        byFrame.id = 0;
        QTest::newRow("no X id") << numbered(0) << std::optional(byFrame);

        ScreenWindow nameless = editor;
        // A missing name is no reason to drop the window; the name just stays empty.
        nameless.ownerName.clear();
        QTest::newRow("no owner name") << changed([](WindowDescription &w) { w.ownerName.clear(); })
                                       << std::optional(nameless);
    }

    void oneEntry()
    {
        QFETCH(WindowDescription, entry);
        QFETCH(std::optional<ScreenWindow>, expected);
        const std::vector<ScreenWindow> got = filterWindowCandidates({entry}, ownPid);
        QVERIFY(got.size() <= 1);
        const std::optional<ScreenWindow> first = got.empty() ? std::nullopt : std::optional(got.front());
        // The text is compared first for its readable message. The comparison below then covers
        // the values themselves, without the rounding of the text.
        QCOMPARE(describe(first), describe(expected));
        QVERIFY(first == expected);
    }

    void wholeList_data()
    {
        QTest::addColumn<std::vector<WindowDescription>>("entries");
        QTest::addColumn<QList<uint>>("ids");
        const WindowDescription a = numbered(1), b = numbered(2), c = numbered(3);
        // Both copies keep number 2, the same as `b`. If the panel slipped through, the result
        // would read 3, 2, 1, 2 instead of 3, 1, 2.
        WindowDescription panel = b, mine = b;
        panel.layer = 25;
        mine.ownerPid = ownPid;
        QTest::newRow("order kept, dropped ones skipped")
            << std::vector<WindowDescription>{c, panel, a, mine, b} << QList<uint>{3, 1, 2};
        // Equal numbers are not merged; the filter judges each entry by itself.
        QTest::newRow("duplicates kept") << std::vector<WindowDescription>{a, a} << QList<uint>{1, 1};
        QTest::newRow("empty") << std::vector<WindowDescription>{} << QList<uint>{};
    }

    void wholeList()
    {
        QFETCH(std::vector<WindowDescription>, entries);
        QFETCH(QList<uint>, ids);
        QList<uint> got;
        for (const ScreenWindow &w : filterWindowCandidates(entries, ownPid))
            got << w.id;
        QCOMPARE(got, ids);
    }

    // The platform's list, with this process's own windows left out.
    void listFromThePlatform()
    {
        WindowDescription mine = ordinary();
        // listWindowCandidates() is given no process number, so the real one is needed here
        // instead of ownPid.
        mine.ownerPid = qint64(::getpid());
        fake->windows.entries = std::vector<WindowDescription>{mine, numbered(9)};
        const std::vector<ScreenWindow> got = listWindowCandidates();
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got.front().id, 9u);

        // A platform that can give no list at all leads to an empty result, the same as one
        // without windows.
        fake->windows.entries = std::nullopt;
        QVERIFY(listWindowCandidates().empty());
    }

    void hitTest_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QPointF>("topLeftPoint");
        QTest::addColumn<uint>("expected"); // 0: none

        // Window 1 covers x 100 to 500 and y 100 to 400, window 2 covers x 300 to 700 and y 200 to
        // 500. The point lies in both, so the order of the list decides.
        QTest::newRow("inside both: the first wins") << false << QPointF(350, 250) << 1u;
        QTest::newRow("inside both, other order") << true << QPointF(350, 250) << 2u;
        QTest::newRow("inside the second only") << false << QPointF(600, 450) << 2u;
        QTest::newRow("left edge") << false << QPointF(100, 150) << 1u;
        QTest::newRow("top edge") << false << QPointF(150, 100) << 1u;
        QTest::newRow("top-left corner") << false << QPointF(100, 100) << 1u;
        // The left and top edges belong to a window, the right and bottom ones do not: x = 100
        // hits window 1, x = 500 misses it. Windows side by side therefore never share a point.
        QTest::newRow("right edge") << false << QPointF(500, 150) << 0u;
        QTest::newRow("bottom edge") << false << QPointF(150, 400) << 0u;
        QTest::newRow("just inside the bottom-right") << false << QPointF(499.5, 399.5) << 1u;
        // In the top-left space y = 0 is the top of the primary screen, so a screen above it has
        // negative y.
        QTest::newRow("on the screen above") << false << QPointF(300, -600) << 3u;
        QTest::newRow("top edge on the screen above") << false << QPointF(200, -800) << 3u;
        // The rectangle starts at (1100, 150) and runs back by 200 and 100, so it covers x 900 to
        // 1100 and y 50 to 150.
        QTest::newRow("given with negative sizes") << false << QPointF(1000, 100) << 4u;
        QTest::newRow("right edge of negative sizes") << false << QPointF(1100, 100) << 0u;
        QTest::newRow("nowhere") << false << QPointF(1300, 850) << 0u;
    }

    // The pointer comes in the bottom-left space; the windows are in the
    // top-left one, with a 1920x1080 screen above the 1440x900 primary.
    void hitTest()
    {
        QFETCH(bool, reversed);
        QFETCH(QPointF, topLeftPoint);
        QFETCH(uint, expected);
        // The monitors are given from the top of the whole desktop, so the primary starts at y =
        // 1080. The windows count from the primary's top instead: y = -800 there is 280 on the
        // desktop.
        fake->screenSource.setMonitors({{0, 1080, 1440, 900, true, "primary"}, {0, 0, 1920, 1080, false, "above"}});
        std::vector<ScreenWindow> list{{1, QRectF(100, 100, 400, 300), "A"},
                                       {2, QRectF(300, 200, 400, 300), "B"},
                                       {3, QRectF(200, -800, 500, 400), "C"},
                                       {4, QRectF(1100, 150, -200, -100), "D"}};
        if (reversed)
            std::reverse(list.begin(), list.end());
        // Turns the point over at the primary's height of 900: y = 250 becomes 650, and y = -600
        // on the upper screen becomes 1500.
        const QPointF pointer(topLeftPoint.x(), 900 - topLeftPoint.y());
        const std::optional<ScreenWindow> hit = windowCandidate(pointer, list);
        // No window in the list has number 0, so 0 can stand for "nothing hit".
        QCOMPARE(hit ? hit->id : 0u, expected);
    }

    void emptyListHitsNothing()
    {
        fake->screenSource.setMonitors({{0, 0, 1440, 900, true, "primary"}});
        // A corner, the middle of the screen and a point off the screen.
        for (const QPointF p : {QPointF(0, 0), QPointF(720, 450), QPointF(-10, 2000)})
            QVERIFY(!windowCandidate(p, {}));
    }
};

// The platform is a fake one, so the test needs no display.
QTEST_GUILESS_MAIN(WindowCandidatesTest)

#include "tst_windowcandidates.moc"
