#include "paste/HUDWindow.h"
#include "platform/fake/FakePlatform.h"

Q_DECLARE_METATYPE(std::vector<orvel::MonitorInfo>)

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace orvel;

class HUDWindowTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;

private slots:
    void initTestCase()
    {
        auto p = std::make_unique<FakePlatform>();
        fake = p.get();
        installPlatform(std::move(p));
    }

    void placement_data()
    {
        QTest::addColumn<std::vector<MonitorInfo>>("monitors");
        QTest::addColumn<QPointF>("pointer"); // bottom-left space
        QTest::addColumn<QRect>("expected");  // root pixels
        // A 1920x1080 screen left of a 1440x900 primary (negative x in both spaces).
        const std::vector<MonitorInfo> leftOfPrimary{{1920, 0, 1440, 900, true, {}}, {0, 0, 1920, 1080, false, {}}};
        QTest::newRow("secondary on the left") << leftOfPrimary << QPointF(-500, 100) << QRect(800, 920, 320, 40);
        QTest::newRow("primary") << leftOfPrimary << QPointF(100, 100) << QRect(2480, 740, 320, 40);
        QTest::newRow("off every screen: the main one") << leftOfPrimary << QPointF(9000, 9000)
                                                        << QRect(2480, 740, 320, 40);
    }

    void placement()
    {
        QFETCH(std::vector<MonitorInfo>, monitors);
        QFETCH(QPointF, pointer);
        QFETCH(QRect, expected);
        fake->screenSource.setMonitors(monitors);
        HUDWindow hud;
        hud.show(pointer);
        QCOMPARE(hud.placement().value(), expected);
        QVERIFY(hud.isVisible());
        QCOMPARE(hud.pos(), expected.topLeft());
        hud.orderOut();
        QVERIFY(!hud.isVisible());
    }

    void noScreenKeepsItHidden()
    {
        fake->screenSource.setMonitors({});
        HUDWindow hud;
        hud.show(QPointF(0, 0));
        QVERIFY(!hud.isVisible());
        QVERIFY(!hud.placement());
    }

    void neverTakesFocusOrClicks()
    {
        HUDWindow hud;
        QVERIFY(hud.windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(hud.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(hud.testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(hud.size(), QSize(320, 40));
    }

    void labelIsCentred()
    {
        HUDWindow hud;
        hud.setText(QStringLiteral("Click where to paste · 5 s  (Esc cancels)"));
        QCOMPARE(hud.text(), QStringLiteral("Click where to paste · 5 s  (Esc cancels)"));
        auto *label = hud.findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->width(), 320);
        QCOMPARE(label->x(), 0);
        QCOMPARE(label->y(), (40 - label->height()) / 2);
        QCOMPARE(label->font().pixelSize(), 13);
        QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));

        // The panel: dark, rounded (corners left to the window below).
        const QImage image = hud.grab().toImage();
        QCOMPARE(image.size(), QSize(320, 40));
        QVERIFY(qGray(image.pixel(30, 5)) < 60);
        QVERIFY(!hud.mask().contains(QPoint(0, 0)));
        QVERIFY(hud.mask().contains(QPoint(160, 20)));
    }
};


QTEST_MAIN(HUDWindowTest)
#include "tst_hudwindow.moc"
