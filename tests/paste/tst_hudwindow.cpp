// SPDX-License-Identifier: MIT
#include "paste/HUDWindow.h"
#include "platform/fake/FakePlatform.h"

// Drives real HUDWindow objects against a fake platform: where the panel lands for a given
// pointer, when it stays hidden, which flags keep it out of the user's way, and how it is painted
// with and without translucency. One FakePlatform serves the whole run. Tests set monitors or
// translucency on it before they build their window, and what one test leaves there the next one
// finds. The metatype lets a monitor list travel as a test data column.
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
        // The raw pointer is taken before the move: installPlatform() receives the ownership, and
        // `fake` merely reaches the same object afterwards.
        auto p = std::make_unique<FakePlatform>();
        fake = p.get();
        installPlatform(std::move(p));
    }

    void placement_data()
    {
        QTest::addColumn<std::vector<MonitorInfo>>("monitors");
        QTest::addColumn<QPointF>("pointer"); // bottom-left space
        QTest::addColumn<bool>("translucent"); // the desktop blends translucent windows
        QTest::addColumn<QRect>("expected");  // the panel, root pixels
        // A 1920x1080 screen left of a 1440x900 primary (negative x in both spaces).
        const std::vector<MonitorInfo> leftOfPrimary{{1920, 0, 1440, 900, true, {}}, {0, 0, 1920, 1080, false, {}}};
        for (const bool translucent : {false, true}) {
            const char *how = translucent ? ", shadowed" : ", masked";
            // The pointer's origin is the primary's bottom-left corner, so (-500, 100) is root
            // pixel (1920 - 500, 900 - 100) = (1420, 800), on the secondary. The panel is centred
            // there, 960 - 160 = 800, with its lower edge 120 px above the bottom: 1080 - 120 - 40
            // = 920.
            QTest::addRow("secondary on the left%s", how) << leftOfPrimary << QPointF(-500, 100) << translucent
                                                          << QRect(800, 920, 320, 40);
            // Here the pointer is at root pixel (2020, 800), on the primary: x = 1920 + 720 - 160
            // = 2480, y = 900 - 120 - 40 = 740.
            QTest::addRow("primary%s", how) << leftOfPrimary << QPointF(100, 100) << translucent
                                            << QRect(2480, 740, 320, 40);
            QTest::addRow("off every screen: the main one%s", how) << leftOfPrimary << QPointF(9000, 9000) << translucent
                                                                   << QRect(2480, 740, 320, 40);
        }
    }

    void placement()
    {
        QFETCH(std::vector<MonitorInfo>, monitors);
        QFETCH(QPointF, pointer);
        QFETCH(bool, translucent);
        QFETCH(QRect, expected);
        fake->screenSource.setMonitors(monitors);
        fake->abilities.translucentWindows = translucent;
        HUDWindow hud;
        hud.show(pointer);
        QCOMPARE(hud.placement().value(), expected);
        QVERIFY(hud.isVisible());
        // The shadow's room lies around the panel, the same on every side.
        const int margin = translucent ? HUDWindow::shadowMargin : 0;
        // placement() reports the panel alone, geometry() the whole window. With a margin of 18, a
        // panel at (800, 920) sits in a 356x76 window at (782, 902).
        QCOMPARE(hud.geometry(), expected.adjusted(-margin, -margin, margin, margin));
        hud.orderOut();
        QVERIFY(!hud.isVisible());
    }

    void noScreenKeepsItHidden()
    {
        // An empty list leaves no main screen to fall back on, so placement() stays empty. The
        // list also stays empty in the shared fake; a later test that calls show() has to set its
        // own monitors.
        fake->screenSource.setMonitors({});
        HUDWindow hud;
        hud.show(QPointF(0, 0));
        QVERIFY(!hud.isVisible());
        QVERIFY(!hud.placement());
    }

    void neverTakesFocusOrClicks()
    {
        // The window is never shown here, so the flags must already be set by the constructor.
        HUDWindow hud;
        QVERIFY(hud.windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(hud.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(hud.testAttribute(Qt::WA_ShowWithoutActivating));
    }

    // Without a compositing manager the window is the panel's rounded shape;
    // with one it is translucent around the panel, where the shadow falls.
    void panelWithLabelCentred_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<QRect>("panel"); // within the window
        QTest::newRow("masked") << false << QRect(0, 0, 320, 40);
        QTest::newRow("shadowed") << true << QRect(18, 18, 320, 40);
    }
    void panelWithLabelCentred()
    {
        QFETCH(bool, translucent);
        QFETCH(QRect, panel);
        // Must precede the constructor: castsShadow() and the size are checked with no show() in
        // between.
        fake->abilities.translucentWindows = translucent;
        HUDWindow hud;
        QCOMPARE(hud.castsShadow(), translucent);
        QCOMPARE(hud.size(), panel.size() + QSize(2 * panel.x(), 2 * panel.y()));
        hud.setText(QStringLiteral("Click where to paste · 5 s  (Esc cancels)"));
        QCOMPARE(hud.text(), QStringLiteral("Click where to paste · 5 s  (Esc cancels)"));
        auto *label = hud.findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->width(), 320);
        QCOMPARE(label->x(), panel.x());
        // The label spans the panel's full width but not its height, so it is centred vertically
        // by position and horizontally by text alignment.
        QCOMPARE(label->y(), panel.y() + (40 - label->height()) / 2);
        QCOMPARE(label->font().pixelSize(), 13);
        QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));

        // The panel: dark, rounded.
        const QImage image = hud.grab().toImage();
        QCOMPARE(image.size(), hud.size());
        QVERIFY(qGray(image.pixel(panel.topLeft() + QPoint(30, 5))) < 60);
        if (!translucent) {
            // Corners left to the window below.
            QVERIFY(!hud.mask().contains(QPoint(0, 0)));
            QVERIFY(hud.mask().contains(QPoint(160, 20)));
            return;
        }
        // QWidget::mask() is empty when no mask is set. A mask in the panel's shape would cut off
        // the shadow.
        QVERIFY(hud.mask().isEmpty());
        // Around it a shadow, deepest just under the panel, fading out before
        // the window's edge; the panel's own corner stays clear of it.
        const auto shade = [&image](int x, int y) { return qAlpha(image.pixel(x, y)); };
        // QRect::bottom() is the last row inside the rectangle, 18 + 40 - 1 = 57, so this point is
        // on row 60. It is compared with row 69 further down and row 15 above the panel, and the
        // window's last row is 75.
        const QPoint under(panel.center().x(), panel.bottom() + 3);
        QVERIFY2(shade(under.x(), under.y()) > 40, qPrintable(QString::number(shade(under.x(), under.y()))));
        QVERIFY(shade(under.x(), under.y()) > shade(under.x(), panel.bottom() + 12));
        QVERIFY(shade(under.x(), under.y()) > shade(under.x(), panel.top() - 3));
        QCOMPARE(shade(0, 0), 0);
        QCOMPARE(shade(under.x(), hud.size().height() - 1) < 8, true);
        QCOMPARE(shade(panel.x(), panel.y()) < shade(under.x(), under.y()), true);
    }
};


QTEST_MAIN(HUDWindowTest)
#include "tst_hudwindow.moc"
