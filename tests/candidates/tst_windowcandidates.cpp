// SPDX-License-Identifier: MIT
#include "overlay/WindowCandidates.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>

#include <unistd.h>

using namespace orvel;

// Lets QFETCH and addColumn carry the optional in a QVariant. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(std::optional<orvel::ScreenWindow>)

namespace {

// Handed to the filter as an argument, so the rows do not depend on the real process id. It must
// differ from the ownerPID in ordinary().
constexpr qint64 ownPid = 1000;

QVariantMap bounds(double x, double y, double width, double height)
{
    return {{"X", x}, {"Y", y}, {"Width", width}, {"Height", height}};
}

// An ordinary window of another program; each row changes one thing.
QVariantMap ordinary()
{
    return {{"layer", 0},
            {"ownerPID", 4242},
            {"alpha", 1.0},
            {"number", 77u},
            {"bounds", bounds(10, 20, 300, 200)},
            {"ownerName", QStringLiteral("Editor")}};
}

// The map comes in by value, so the caller's entry stays as it was. An existing key is replaced,
// and calls can be nested to change an inner map such as the bounds.
QVariantMap with(QVariantMap entry, const QString &key, const QVariant &value)
{
    entry.insert(key, value);
    return entry;
}

// Removing a key that is not there does nothing, so a misspelt key would quietly test the ordinary
// entry.
QVariantMap without(QVariantMap entry, const QString &key)
{
    entry.remove(key);
    return entry;
}

// What the filter should make of ordinary(). The two have to be changed together, since the kept
// rows compare against this value.
const ScreenWindow editor{77, QRectF(10, 20, 300, 200), QStringLiteral("Editor")};

ScreenWindow withBounds(const QRectF &r)
{
    ScreenWindow w = editor;
    w.cgBounds = r;
    return w;
}

// Gives QCOMPARE something readable to print on failure: the editor window becomes "77 (10,20
// 300x200) 'Editor'".
QString describe(const std::optional<ScreenWindow> &w)
{
    if (!w)
        return QStringLiteral("none");
    const QRectF &r = w->cgBounds;
    return QStringLiteral("%1 (%2,%3 %4x%5) '%6'")
        .arg(w->id).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(w->ownerName);
}

} // namespace

// Runs the candidate code against a fake platform. The filter tests pass their entries in
// directly, while the others first fill the fake's window list or monitors. The fake lives through
// the whole run and keeps what it was given, so each test that depends on such state sets it
// itself.
class WindowCandidatesTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;

private slots:
    void initTestCase()
    {
        auto p = std::make_unique<FakePlatform>();
        // The plain pointer is taken before ownership moves to installPlatform(). It owns nothing
        // and lets the tests change the fake afterwards.
        fake = p.get();
        installPlatform(std::move(p));
    }

    void oneEntry_data()
    {
        QTest::addColumn<QVariantMap>("entry");
        QTest::addColumn<std::optional<ScreenWindow>>("expected");
        const std::optional<ScreenWindow> none;
        const std::optional<ScreenWindow> kept = editor;

        QTest::newRow("ordinary window") << ordinary() << kept;

        QTest::newRow("exactly 40x40") << with(ordinary(), "bounds", bounds(10, 20, 40, 40))
                                      << std::optional(withBounds({10, 20, 40, 40}));
        // Each side has to reach 40 by itself: 39.5 by 400 is dropped despite its large area, and
        // 39.5 is not rounded up.
        QTest::newRow("39.5 wide") << with(ordinary(), "bounds", bounds(10, 20, 39.5, 400)) << none;
        QTest::newRow("39.5 tall") << with(ordinary(), "bounds", bounds(10, 20, 400, 39.5)) << none;
        // Kept as reported, measured by magnitude.
        QTest::newRow("negative sizes") << with(ordinary(), "bounds", bounds(10, 20, -50, -60))
                                        << std::optional(withBounds({10, 20, -50, -60}));
        QTest::newRow("bounds missing") << without(ordinary(), "bounds") << none;
        QTest::newRow("bounds not a map") << with(ordinary(), "bounds", QVariantList{10, 20, 300, 200}) << none;
        QTest::newRow("bounds without height")
            << with(ordinary(), "bounds", QVariantMap{{"X", 10}, {"Y", 20}, {"Width", 300}}) << none;
        // QVariant could turn the text "300" into a number, but the filter is expected to insist
        // on a numeric type.
        QTest::newRow("bounds with text") << with(ordinary(), "bounds",
                                                  with(bounds(10, 20, 300, 200), "Width", QStringLiteral("300")))
                                          << none;

        // The limit itself is dropped: 0.05 goes and 0.06 stays. An alpha that is missing or not a
        // number does not count against the window, so even the text "0" is kept.
        QTest::newRow("alpha 0.05") << with(ordinary(), "alpha", 0.05) << none;
        QTest::newRow("alpha 0") << with(ordinary(), "alpha", 0.0) << none;
        QTest::newRow("alpha 0.06") << with(ordinary(), "alpha", 0.06) << kept;
        QTest::newRow("no alpha") << without(ordinary(), "alpha") << kept;
        QTest::newRow("alpha not a number") << with(ordinary(), "alpha", QStringLiteral("0")) << kept;

        // Stricter than alpha: the layer must be there, be numeric and equal 0. The type of number
        // does not matter, so 0.0 passes.
        QTest::newRow("no layer") << without(ordinary(), "layer") << none;
        QTest::newRow("layer 3") << with(ordinary(), "layer", 3) << none;
        QTest::newRow("desktop layer") << with(ordinary(), "layer", -1000) << none;
        QTest::newRow("layer as text") << with(ordinary(), "layer", QStringLiteral("0")) << none;
        QTest::newRow("layer 0.0") << with(ordinary(), "layer", 0.0) << kept;

        // The id is compared by value, whether stored as int or qint64. As text it is not
        // recognised as this process, so the window stays.
        QTest::newRow("own pid") << with(ordinary(), "ownerPID", ownPid) << none;
        QTest::newRow("own pid as int") << with(ordinary(), "ownerPID", int(ownPid)) << none;
        QTest::newRow("no pid") << without(ordinary(), "ownerPID") << kept;
        QTest::newRow("pid as text") << with(ordinary(), "ownerPID", QString::number(ownPid)) << kept;

        QTest::newRow("negative number") << with(ordinary(), "number", -1) << none;
        QTest::newRow("no number") << without(ordinary(), "number") << none;
        // One more than 32 bits can hold. Cut down to 32 bits it would become 0, just as 77.5
        // would become 77, so such values are dropped instead of converted.
        QTest::newRow("number past 32 bits") << with(ordinary(), "number", qulonglong(1) << 32) << none;
        QTest::newRow("fractional number") << with(ordinary(), "number", 77.5) << none;
        QTest::newRow("number as text") << with(ordinary(), "number", QStringLiteral("77")) << none;
        QTest::newRow("number as signed int") << with(ordinary(), "number", 77) << kept;
        QTest::newRow("number as whole double") << with(ordinary(), "number", 77.0) << kept;
        ScreenWindow highest = editor;
        highest.id = 0xFFFFFFFF;
        // 4294967295 is passed as a 64-bit value, because as an int it would be -1 and fall under
        // the negative case.
        QTest::newRow("largest number") << with(ordinary(), "number", qlonglong(0xFFFFFFFF))
                                        << std::optional(highest);

        // The owner name is optional: missing or of another type, it becomes empty and the window
        // is still kept.
        ScreenWindow nameless = editor;
        nameless.ownerName.clear();
        QTest::newRow("no owner name") << without(ordinary(), "ownerName") << std::optional(nameless);
        QTest::newRow("owner name not text") << with(ordinary(), "ownerName", 12) << std::optional(nameless);
    }

    void oneEntry()
    {
        QFETCH(QVariantMap, entry);
        QFETCH(std::optional<ScreenWindow>, expected);
        const std::vector<ScreenWindow> got = filterWindowCandidates({entry}, ownPid);
        QVERIFY(got.size() <= 1);
        // Turns the list of none or one into the optional that the rows expect. The size check
        // before it makes sure no extra window is overlooked.
        const std::optional<ScreenWindow> first = got.empty() ? std::nullopt : std::optional(got.front());
        QCOMPARE(describe(first), describe(expected));
        QVERIFY(first == expected);
    }

    void wholeList_data()
    {
        QTest::addColumn<QVariantList>("entries");
        QTest::addColumn<QList<uint>>("ids");
        const QVariantMap a = with(ordinary(), "number", 1u);
        const QVariantMap b = with(ordinary(), "number", 2u);
        const QVariantMap c = with(ordinary(), "number", 3u);
        // Of 3, 2 on layer 25, 1, 2 with the own pid, and 2, the second and fourth fall out,
        // leaving 3, 1, 2 unsorted.
        QTest::newRow("order kept, dropped ones skipped")
            << QVariantList{c, with(b, "layer", 25), a, with(b, "ownerPID", ownPid), b} << QList<uint>{3, 1, 2};
        QTest::newRow("duplicates kept") << QVariantList{a, a} << QList<uint>{1, 1};
        // An element that is no map empties the whole result, although the entries around it are
        // good. A map with bad values only loses itself.
        QTest::newRow("one element not a map") << QVariantList{a, 5, b} << QList<uint>{};
        QTest::newRow("one element a list") << QVariantList{a, QVariantList{}, b} << QList<uint>{};
        QTest::newRow("empty") << QVariantList{} << QList<uint>{};
    }

    void wholeList()
    {
        QFETCH(QVariantList, entries);
        QFETCH(QList<uint>, ids);
        QList<uint> got;
        for (const ScreenWindow &w : filterWindowCandidates(entries, ownPid))
            got << w.id;
        QCOMPARE(got, ids);
    }

    // The platform's list, with this process's own windows left out.
    void listFromThePlatform()
    {
        // The real process id is used here because listWindowCandidates() takes no id to compare
        // with. The first entry is dropped and window 9 stays.
        fake->windows.entries =
            QVariantList{with(ordinary(), "ownerPID", qint64(::getpid())), with(ordinary(), "number", 9u)};
        const std::vector<ScreenWindow> got = listWindowCandidates();
        QCOMPARE(got.size(), std::size_t(1));
        QCOMPARE(got.front().id, 9u);

        // No list at all, as opposed to an empty one, also has to give no candidates.
        fake->windows.entries = std::nullopt;
        QVERIFY(listWindowCandidates().empty());
    }

    void hitTest_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<QPointF>("topLeftPoint");
        QTest::addColumn<uint>("expected"); // 0: none

        // Window 1 covers x 100 to 500 and y 100 to 400, window 2 covers x 300 to 700 and y 200 to
        // 500. The point lies in both, so list order decides.
        QTest::newRow("inside both: the first wins") << false << QPointF(350, 250) << 1u;
        QTest::newRow("inside both, other order") << true << QPointF(350, 250) << 2u;
        QTest::newRow("inside the second only") << false << QPointF(600, 450) << 2u;
        QTest::newRow("left edge") << false << QPointF(100, 150) << 1u;
        QTest::newRow("top edge") << false << QPointF(150, 100) << 1u;
        QTest::newRow("top-left corner") << false << QPointF(100, 100) << 1u;
        // The left and top edges belong to a window, the right and bottom ones do not: 100 + 400 =
        // 500 is already outside, 499.5 is inside.
        QTest::newRow("right edge") << false << QPointF(500, 150) << 0u;
        QTest::newRow("bottom edge") << false << QPointF(150, 400) << 0u;
        QTest::newRow("just inside the bottom-right") << false << QPointF(499.5, 399.5) << 1u;
        QTest::newRow("on the screen above") << false << QPointF(300, -600) << 3u;
        QTest::newRow("top edge on the screen above") << false << QPointF(200, -800) << 3u;
        // A window at 1100,150 sized -200 by -100 covers x 900 to 1100 and y 50 to 150. Its right
        // edge is therefore 1100, the given x.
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
        // Here the upper screen starts at 0 and the primary at 1080. Measured from the primary's
        // top-left corner, the upper screen spans y -1080 to 0, which is where window 3 lies.
        fake->screenSource.setMonitors({{0, 1080, 1440, 900, true, "primary"}, {0, 0, 1920, 1080, false, "above"}});
        std::vector<ScreenWindow> list{{1, QRectF(100, 100, 400, 300), "A"},
                                       {2, QRectF(300, 200, 400, 300), "B"},
                                       {3, QRectF(200, -800, 500, 400), "C"},
                                       {4, QRectF(1100, 150, -200, -100), "D"}};
        if (reversed)
            std::reverse(list.begin(), list.end());
        // Flips y about the primary's height of 900, not the height of both screens: 250 becomes
        // 650, and -600 on the upper screen becomes 1500.
        const QPointF pointer(topLeftPoint.x(), 900 - topLeftPoint.y());
        const std::optional<ScreenWindow> hit = windowCandidate(pointer, list);
        // 0 can stand for no hit because no window in the list has that id.
        QCOMPARE(hit ? hit->id : 0u, expected);
    }

    void emptyListHitsNothing()
    {
        fake->screenSource.setMonitors({{0, 0, 1440, 900, true, "primary"}});
        // The last point lies outside the screen, so the empty list is also tried with a pointer
        // that is on no monitor.
        for (const QPointF p : {QPointF(0, 0), QPointF(720, 450), QPointF(-10, 2000)})
            QVERIFY(!windowCandidate(p, {}));
    }
};

// Needs only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(WindowCandidatesTest)

#include "tst_windowcandidates.moc"
