// SPDX-License-Identifier: MIT
#include "capture/ScreenCapture.h"
#include "capture/ScreenGeometry.h"
#include "platform/fake/FakePlatform.h"

#include <QTest>

using namespace orvel;

Q_DECLARE_METATYPE(std::vector<orvel::MonitorInfo>)
Q_DECLARE_METATYPE(QList<QRectF>)

namespace {

FakePlatform *fake;

MonitorInfo mon(int x, int y, int w, int h, bool primary = false) { return {x, y, w, h, primary, {}}; }

} // namespace

class ScreenGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto p = std::make_unique<FakePlatform>();
        fake = p.get();
        installPlatform(std::move(p));
    }

    // Monitors come as the X server lays them out (root pixels, primary
    // anywhere); the program sees frames tied to the primary's corner.
    void layouts_data()
    {
        QTest::addColumn<std::vector<MonitorInfo>>("monitors");
        QTest::addColumn<QList<QRectF>>("frames"); // bottom-left space, primary first
        QTest::addColumn<double>("height");
        QTest::addColumn<QRectF>("unionTopLeft");

        QTest::newRow("one screen") << std::vector{mon(0, 0, 1440, 900, true)}
                                    << QList<QRectF>{{0, 0, 1440, 900}} << 900.0 << QRectF(0, 0, 1440, 900);
        // A 1920x1080 screen above a 1440x900 primary: the primary is not at the root origin.
        QTest::newRow("second above") << std::vector{mon(0, 0, 1920, 1080), mon(0, 1080, 1440, 900, true)}
                                      << QList<QRectF>{{0, 0, 1440, 900}, {0, 900, 1920, 1080}} << 900.0
                                      << QRectF(0, -1080, 1920, 1980);
        QTest::newRow("second left") << std::vector{mon(0, 0, 1920, 1080), mon(1920, 100, 1440, 900, true)}
                                     << QList<QRectF>{{0, 0, 1440, 900}, {-1920, -80, 1920, 1080}} << 900.0
                                     << QRectF(-1920, -100, 3360, 1080);
        QTest::newRow("no primary flag: the first stands in")
            << std::vector{mon(100, 50, 800, 600), mon(900, 50, 1024, 768)}
            << QList<QRectF>{{0, 0, 800, 600}, {800, -168, 1024, 768}} << 600.0 << QRectF(0, 0, 1824, 768);
    }

    void layouts()
    {
        QFETCH(std::vector<MonitorInfo>, monitors);
        QFETCH(QList<QRectF>, frames);
        QFETCH(double, height);
        QFETCH(QRectF, unionTopLeft);
        // The backend lists the primary first; the fake gives them as written.
        std::stable_partition(monitors.begin(), monitors.end(), [](const MonitorInfo &m) { return m.primary; });
        fake->screenSource.setMonitors(monitors);

        const std::vector<Screen> list = screens();
        QCOMPARE(int(list.size()), frames.size());
        for (int i = 0; i < frames.size(); ++i)
            QCOMPARE(list[std::size_t(i)].frame, frames[i]);
        QCOMPARE(primaryScreenHeight(), height);
        QCOMPARE(screensUnion().value(), unionTopLeft);
    }

    void conversions()
    {
        fake->screenSource.setMonitors({mon(0, 0, 1440, 900, true)});
        QCOMPARE(flipRect(QRectF(100, 700, 200, 100)), QRectF(100, 100, 200, 100));
        const QRectF r(13.5, -40.25, 77, 3.5);
        QCOMPARE(flipRect(flipRect(r)), r);
        const QPointF p(-5, 1234.5);
        QCOMPARE(flipPoint(flipPoint(p)), p);
        QCOMPARE(flipPoint(QPointF(10, 0)), QPointF(10, 900));
    }

    void screenUnderPoint()
    {
        fake->screenSource.setMonitors({mon(0, 0, 1440, 900, true), mon(1440, 0, 1920, 1080)});
        // Frames: primary (0,0,1440,900), second (1440,-180,1920,1080).
        QCOMPARE(screenContaining(QPointF(1500, 100))->frame, QRectF(1440, -180, 1920, 1080));
        QCOMPARE(screenContaining(QPointF(1439, 900))->frame, QRectF(0, 0, 1440, 900)); // top edge is in
        QCOMPARE(screenContaining(QPointF(1440, 500))->frame, QRectF(1440, -180, 1920, 1080)); // right edge is out
        QCOMPARE(screenContaining(QPointF(-500, -500))->frame, QRectF(0, 0, 1440, 900)); // nowhere: main screen

        fake->screenSource.setMonitors({});
        QVERIFY(!screenContaining(QPointF(0, 0)));
        QVERIFY(!screensUnion());
        QCOMPARE(primaryScreenHeight(), 0.0);
    }

    void pointerMapsThroughThePrimary()
    {
        // Primary at root (0,180), second at root (1440,0): root row 180 is the primary's top.
        fake->screenSource.setMonitors({mon(0, 180, 1440, 900, true), mon(1440, 0, 1920, 1080)});
        fake->screenSource.setPointer(RootPoint{10, 180});
        QCOMPARE(mouseLocation().value(), QPointF(10, 900));
        fake->screenSource.setPointer(std::nullopt);
        QVERIFY(!mouseLocation());
    }

    void arguments_data()
    {
        QTest::addColumn<int>("kind"); // 0 window, 1 rect, 2 full screen
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("window") << 0 << QRectF() << QStringList{"-l", "4321", "-o"};
        QTest::newRow("rect rounds half away from zero")
            << 1 << QRectF(10.4, -20.5, 300.5, 200.49) << QStringList{"-R", "10,-21,301,200"};
        QTest::newRow("whole numbers") << 1 << QRectF(0, 0, 50, 50) << QStringList{"-R", "0,0,50,50"};
    }

    void arguments()
    {
        QFETCH(int, kind);
        QFETCH(QRectF, rect);
        QFETCH(QStringList, expected);
        const CaptureTarget t = kind == 0 ? CaptureTarget::window(4321) : CaptureTarget::rect(rect);
        QCOMPARE(captureArguments(t), expected);
    }

    void fullScreenTakesTheScreenUnderThePointer()
    {
        // A 1920x1080 screen to the right of a 1440x900 primary, bottoms aligned.
        fake->screenSource.setMonitors({mon(0, 180, 1440, 900, true), mon(1440, 0, 1920, 1080)});
        fake->screenSource.setPointer(RootPoint{2000, 500});
        QCOMPARE(captureArguments(CaptureTarget::fullScreen()), (QStringList{"-R", "1440,-180,1920,1080"}));
        fake->screenSource.setPointer(RootPoint{100, 500});
        QCOMPARE(captureArguments(CaptureTarget::fullScreen()), (QStringList{"-R", "0,0,1440,900"}));
        // Pointer off every screen, or unknown: the main screen.
        fake->screenSource.setPointer(std::nullopt);
        QCOMPARE(captureArguments(CaptureTarget::fullScreen()), (QStringList{"-R", "0,0,1440,900"}));
        // No screen at all: no region, the tool takes everything.
        fake->screenSource.setMonitors({});
        QCOMPARE(captureArguments(CaptureTarget::fullScreen()), QStringList{});
    }
};

QTEST_GUILESS_MAIN(ScreenGeometryTest)
#include "tst_screengeometry.moc"
