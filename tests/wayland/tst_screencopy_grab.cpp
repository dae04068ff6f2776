// SPDX-License-Identifier: MIT
// The capture tool's screen copy route against a real headless sway: windows
// of known colours, placed where the test says, must come back pixel for
// pixel where they are, on one output and across two of different scales.
#include "SwayDesktop.h"
#include "WaylandSession.h"
#include "platform/wayland/shared/DesktopGrab.h"

#include <QtTest>

using namespace orvel;
using swaytest::Program;

namespace {

const QColor colour(200, 30, 90);
const QRect place(300, 200, 160, 120);

QColor pixel(const DesktopPicture &picture, QPoint at)
{
    const std::uint8_t *p = picture.row(at.y()) + std::size_t(at.x()) * 3;
    return QColor(p[0], p[1], p[2]);
}

QString describe(const DesktopPicture &picture, QPoint at)
{
    return QStringLiteral("%1,%2 is %3").arg(at.x()).arg(at.y()).arg(pixel(picture, at).name());
}

DesktopRect desktopRect(const QRect &r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A window of one colour, floating where the test puts it.
std::unique_ptr<Program> colourWindow(const QColor &c, const QRect &where)
{
    const QString rgb = QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
    if (!swaytest::placeFloating(QStringLiteral("title=\"^orvel-colour-window %1$\"").arg(rgb), where))
        return nullptr;
    auto window = std::make_unique<Program>(
        QStringLiteral("orvel-colour-window"),
        QStringList{"0", "0", QString::number(where.width()), QString::number(where.height()),
                    QString::number(c.red()), QString::number(c.green()), QString::number(c.blue())});
    if (!swaytest::waitPlaced(*window, where) || !QTest::qWaitFor([&] { return window->said("ready"); }, 10000))
        return nullptr;
    return window;
}

} // namespace

class TestScreencopyGrab : public QObject {
    Q_OBJECT
    std::unique_ptr<WaylandSession> session;
    std::unique_ptr<Program> window;

private slots:
    void initTestCase()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        session = std::make_unique<WaylandSession>(options);
        QVERIFY2(session->ok(), qPrintable(session->error()));
        window = colourWindow(colour, place);
        QVERIFY(window);
    }

    void cleanupTestCase()
    {
        acrossWindow.reset();
        window.reset();
        session.reset();
    }

    // Points are in the picture; `inside` ones show the window, `outside` ones not.
    void grabsTheArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QList<QPoint>>("inside");
        QTest::addColumn<QList<QPoint>>("outside");
        QTest::newRow("the window") << place << QList<QPoint>{{0, 0}, {159, 0}, {0, 119}, {159, 119}, {80, 60}}
                                    << QList<QPoint>{};
        QTest::newRow("around the window")
            << place.adjusted(-10, -20, 30, 40) << QList<QPoint>{{10, 20}, {169, 20}, {10, 139}, {169, 139}}
            << QList<QPoint>{{9, 20}, {10, 19}, {170, 139}, {169, 140}};
        QTest::newRow("its lower right corner") << QRect(place.right() - 1, place.bottom() - 1, 4, 4)
                                                << QList<QPoint>{{0, 0}, {1, 1}} << QList<QPoint>{{2, 1}, {1, 2}};
    }
    void grabsTheArea()
    {
        QFETCH(QRect, area);
        QFETCH(QList<QPoint>, inside);
        QFETCH(QList<QPoint>, outside);
        std::string why;
        const std::optional<DesktopPicture> picture = grabWithScreencopy(desktopRect(area), why);
        QVERIFY2(picture, why.c_str());
        QCOMPARE(QSize(picture->width, picture->height), area.size());
        QCOMPARE(picture->rgb.size(), std::size_t(area.width() * area.height() * 3));
        for (const QPoint &p : inside)
            QVERIFY2(pixel(*picture, p) == colour, qPrintable(describe(*picture, p)));
        for (const QPoint &p : outside)
            QVERIFY2(pixel(*picture, p) != colour, qPrintable(describe(*picture, p)));
    }

    // What no output shows is black; an area no output shows is refused.
    void areasPastTheScreens()
    {
        std::string why;
        const std::optional<DesktopPicture> picture = grabWithScreencopy({1270, 710, 20, 20}, why);
        QVERIFY2(picture, why.c_str());
        QCOMPARE(QSize(picture->width, picture->height), QSize(20, 20));
        QCOMPARE(pixel(*picture, {15, 15}), QColor(0, 0, 0));
        QVERIFY(!grabWithScreencopy({2000, 0, 10, 10}, why));
        QVERIFY(!why.empty());
    }

    // A window across two outputs, the second right of the first and scaled
    // by the row's factor: the picture takes the finer scale and both halves
    // line up.
    void acrossTwoOutputs_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QList<QPoint>>("inside");
        QTest::addColumn<QList<QPoint>>("outside");
        QTest::newRow("same scale") << 1 << QList<QPoint>{{10, 10}, {109, 10}, {110, 10}, {169, 129}}
                                    << QList<QPoint>{{9, 10}, {170, 129}, {110, 9}};
        QTest::newRow("second output scaled by 2") << 2 << QList<QPoint>{{20, 20}, {219, 20}, {220, 20}, {300, 240}}
                                                   << QList<QPoint>{{19, 20}, {346, 240}, {300, 16}};
    }
    void acrossTwoOutputs()
    {
        QFETCH(int, scale);
        QFETCH(QList<QPoint>, inside);
        QFETCH(QList<QPoint>, outside);
        const QColor second(20, 160, 220);
        // Its middle stays on the first output, which keeps it on that output's workspace.
        const QRect across(1180, 100, 160, 120);
        const QRect area = across.adjusted(-10, -10, 10, 10);
        if (!secondOutput) {
            QVERIFY(swaytest::swaymsg(QStringLiteral("create_output")));
            secondOutput = true;
        }
        QVERIFY(swaytest::swaymsg(QStringLiteral("output HEADLESS-2 resolution 640x480 position 1280 0 scale %1").arg(scale)));
        if (!acrossWindow)
            acrossWindow = colourWindow(second, across);
        QVERIFY(acrossWindow);

        std::string why;
        const std::optional<DesktopPicture> picture = grabWithScreencopy(desktopRect(area), why);
        QVERIFY2(picture, why.c_str());
        QCOMPARE(QSize(picture->width, picture->height), area.size() * scale);
        for (const QPoint &p : inside)
            QVERIFY2(pixel(*picture, p) == second, qPrintable(describe(*picture, p)));
        for (const QPoint &p : outside)
            QVERIFY2(pixel(*picture, p) != second, qPrintable(describe(*picture, p)));
    }

    // A monitor turned on its side or mirrored: the copy comes as the monitor
    // scans it out, the picture as the layout shows it.
    void turnedOutput_data()
    {
        QTest::addColumn<QString>("transform");
        for (const char *t : {"90", "180", "270", "flipped", "flipped-90", "flipped-270"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void turnedOutput()
    {
        QFETCH(QString, transform);
        QVERIFY(swaytest::swaymsg(QStringLiteral("output HEADLESS-1 transform %1").arg(transform)));
        QVERIFY(swaytest::swaymsg(QStringLiteral("[pid=%1] move position %2 %3").arg(window->pid()).arg(place.x()).arg(place.y())));
        QVERIFY(swaytest::waitPlaced(*window, place));
        // Margins of different widths on each side: a picture turned the wrong way shows it elsewhere.
        const QRect area = place.adjusted(-10, -20, 30, 40);
        std::string why;
        const std::optional<DesktopPicture> picture = grabWithScreencopy(desktopRect(area), why);
        QVERIFY(swaytest::swaymsg(QStringLiteral("output HEADLESS-1 transform normal")));
        QVERIFY2(picture, why.c_str());
        QCOMPARE(QSize(picture->width, picture->height), area.size());
        for (const QPoint &p : QList<QPoint>{{10, 20}, {169, 20}, {10, 139}, {169, 139}})
            QVERIFY2(pixel(*picture, p) == colour, qPrintable(describe(*picture, p)));
        for (const QPoint &p : QList<QPoint>{{9, 20}, {10, 19}, {170, 139}, {169, 140}})
            QVERIFY2(pixel(*picture, p) != colour, qPrintable(describe(*picture, p)));
    }

private:
    bool secondOutput = false;
    std::unique_ptr<Program> acrossWindow;
};

QTEST_GUILESS_MAIN(TestScreencopyGrab)
#include "tst_screencopy_grab.moc"
