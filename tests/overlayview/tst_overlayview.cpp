// SPDX-License-Identifier: MIT
#include "overlay/OverlayView.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace orvel;

Q_DECLARE_METATYPE(OverlayState)

namespace {

// A 400 x 300 point screen.
constexpr int W = 400;
constexpr int H = 300;
const QColor accent(0x0a, 0x84, 0xff);

// Something to recognise under the drawing: every pixel differs from its neighbours.
QImage patternBackdrop()
{
    QImage img(W, H, QImage::Format_RGB32);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            img.setPixel(x, y, qRgb(200, (x * 7) % 256, (y * 5) % 256));
    return img;
}

QImage whiteBackdrop()
{
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Renders like the window: onto what the screen shows, with that picture as
// the backdrop, or (translucent window) onto a transparent canvas over which
// the screen is composited later.
QImage render(const OverlayState &state, QPointF origin, const QImage &screen, bool withBackdrop = true)
{
    QImage canvas = screen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&canvas);
    OverlayView::paint(p, QSize(W, H), state, origin, withBackdrop ? &screen : nullptr);
    p.end();
    return canvas;
}

OverlayState selecting(const QRectF &r) { return {std::nullopt, r, true}; }
OverlayState hovering(const QRectF &r) { return {r, std::nullopt, false}; }

bool near(QRgb got, QRgb want, int tolerance = 1)
{
    return std::abs(qRed(got) - qRed(want)) <= tolerance && std::abs(qGreen(got) - qGreen(want)) <= tolerance
           && std::abs(qBlue(got) - qBlue(want)) <= tolerance && std::abs(qAlpha(got) - qAlpha(want)) <= tolerance;
}

QRgb scaled(QRgb c, double f) { return qRgb(int(std::lround(qRed(c) * f)), int(std::lround(qGreen(c) * f)), int(std::lround(qBlue(c) * f))); }
QRgb dimmed(QRgb c) { return scaled(c, 0.65); }
QRgb over(QColor top, double alpha, QRgb under)
{
    const auto mix = [alpha](int t, int u) { return int(std::lround(t * alpha + u * (1 - alpha))); };
    return qRgb(mix(top.red(), qRed(under)), mix(top.green(), qGreen(under)), mix(top.blue(), qBlue(under)));
}

QString describe(QRgb c) { return QStringLiteral("rgba(%1,%2,%3,%4)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).arg(qAlpha(c)); }

#define EXPECT_PIXEL(img, x, y, want)                                                                          \
    QVERIFY2(near((img).pixel((x), (y)), (want)),                                                              \
             qPrintable(QStringLiteral("at %1,%2: %3, want %4").arg(x).arg(y).arg(describe((img).pixel((x), (y)))) \
                            .arg(describe(want))))

// The size label's box as laid out for `r` (local, bottom-left), in widget pixels.
QRectF labelBoxOnWidget(const QRectF &r)
{
    const QFontMetricsF m(OverlayView::labelFont());
    const QString text = OverlayView::sizeLabel(r);
    const QRectF b = OverlayView::labelBox(r, QSizeF(m.horizontalAdvance(text), m.height()));
    return {b.x(), H - b.y() - b.height(), b.width(), b.height()};
}

class RecordingDelegate final : public OverlayViewDelegate {
public:
    QStringList calls;
    static QString pt(const QPointF &p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }
    void overlayMouseMoved(const QPointF &to) override { calls << "moved " + pt(to); }
    void overlayMouseDown(const QPointF &at) override { calls << "down " + pt(at); }
    void overlayMouseDragged(const QPointF &to) override { calls << "dragged " + pt(to); }
    void overlayMouseUp(const QPointF &at) override { calls << "up " + pt(at); }
    void overlayCancel() override { calls << QStringLiteral("cancel"); }
};

} // namespace

class OverlayViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A known accent: the highlight follows the theme's selection colour.
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Highlight, accent);
        QApplication::setPalette(palette);
    }

    void sizeLabelDropsTheFractions_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("text");
        QTest::newRow("selection") << QRectF(3.5, 7.25, 120.9, 80.2) << QString::fromUtf8("120 \u00d7 80");
        QTest::newRow("window") << QRectF(0, 0, 800.6, 600) << QString::fromUtf8("800 \u00d7 600");
        QTest::newRow("under one point") << QRectF(0, 0, 0.99, 7.99) << QString::fromUtf8("0 \u00d7 7");
        QTest::newRow("no grouping") << QRectF(0, 0, 12800, 1080) << QString::fromUtf8("12800 \u00d7 1080");
    }
    void sizeLabelDropsTheFractions()
    {
        QFETCH(QRectF, rect);
        QFETCH(QString, text);
        QCOMPARE(OverlayView::sizeLabel(rect), text);
    }

    void labelFontIsTwelvePixelSemiboldWithEvenDigits()
    {
        const QFont f = OverlayView::labelFont();
        QCOMPARE(f.pixelSize(), 12);
        QCOMPARE(f.weight(), QFont::DemiBold);
        // Digits of one width, so the label keeps its size while the numbers change.
        const QFontMetricsF m(f);
        for (char d = '1'; d <= '9'; ++d)
            QCOMPARE(m.horizontalAdvance(QLatin1Char(d)), m.horizontalAdvance(QLatin1Char('0')));
    }

    // The same selection seen from two screens that hold it in the same place,
    // drawn over a backdrop (no compositor) or cleared (compositor).
    void selectionDimsAroundAClearHole_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<QRectF>("selection");
        QTest::addColumn<bool>("withBackdrop");
        QTest::newRow("primary, backdrop") << QPointF(0, 0) << QRectF(100, 60, 120, 80) << true;
        QTest::newRow("primary, cleared") << QPointF(0, 0) << QRectF(100, 60, 120, 80) << false;
        QTest::newRow("offset screen, backdrop") << QPointF(-400, 100) << QRectF(-300, 160, 120, 80) << true;
        QTest::newRow("dragged up and left") << QPointF(0, 0) << QRectF(220, 140, -120, -80) << true;
    }
    void selectionDimsAroundAClearHole()
    {
        QFETCH(QPointF, origin);
        QFETCH(QRectF, selection);
        QFETCH(bool, withBackdrop);
        const QImage screen = patternBackdrop();
        const QImage img = render(selecting(selection), origin, screen, withBackdrop);

        // Local (100, 60, 120, 80) from the bottom is rows 160..239, columns 100..219.
        const QRect hole(100, 160, 120, 80);
        const QRectF label = labelBoxOnWidget(QRectF(100, 60, 120, 80)).adjusted(-1, -1, 1, 1);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QPoint at(x, y);
                const QRgb under = screen.pixel(x, y);
                if (label.contains(QPointF(at) + QPointF(0.5, 0.5)))
                    continue;
                if (!hole.contains(at)) {
                    EXPECT_PIXEL(img, x, y, dimmed(under));
                } else if (x == hole.left() || x == hole.right() || y == hole.top() || y == hole.bottom()) {
                    EXPECT_PIXEL(img, x, y, qRgb(255, 255, 255)); // the line, just inside the hole
                } else if (withBackdrop) {
                    EXPECT_PIXEL(img, x, y, under);
                } else {
                    QCOMPARE(qAlpha(img.pixel(x, y)), 0);
                }
            }
        }
    }

    void selectionOnAnotherScreenDimsThisOneEntirely_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::newRow("screen to the right") << QPointF(400, 0);
        QTest::newRow("screen above") << QPointF(0, 300);
        QTest::newRow("screen below") << QPointF(0, -300);
    }
    void selectionOnAnotherScreenDimsThisOneEntirely()
    {
        QFETCH(QPointF, origin);
        const QImage screen = patternBackdrop();
        const QImage img = render(selecting(QRectF(100, 60, 120, 80)), origin, screen);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                EXPECT_PIXEL(img, x, y, dimmed(screen.pixel(x, y)));
    }

    // The box's pinned edge lies on whole points, so it shows crisp: the row
    // on one side is the box, the row on the other is not.
    void labelBoxSitsBelowTheRectangle_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("edgeRow");    // widget row just inside the box's pinned edge
        QTest::addColumn<int>("outsideRow"); // the next row beyond it
        // Top edge 4 points under the rectangle's bottom (local y 100 - 4 = 96).
        QTest::newRow("room below") << QRectF(100, 100, 120.9, 80.2) << H - 96 << H - 97;
        // A bottom 10 points above the screen's: the box rests at y = 4 and overlaps the rectangle.
        QTest::newRow("clamped at 4") << QRectF(100, 10, 120.9, 80.2) << H - 5 << H - 4;
    }
    void labelBoxSitsBelowTheRectangle()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, edgeRow);
        QFETCH(int, outsideRow);
        const QImage screen = whiteBackdrop();
        const QImage img = render(selecting(rect), QPointF(0, 0), screen);
        const QRgb white = qRgb(255, 255, 255);
        const QRgb box = scaled(dimmed(white), 0.25);
        const QRectF b = labelBoxOnWidget(rect);
        const int midX = int(b.center().x());
        EXPECT_PIXEL(img, midX, edgeRow, box);
        EXPECT_PIXEL(img, midX, outsideRow, dimmed(white));
        QVERIFY(b.width() > 20 && b.height() > 20);

        // Its sides, halfway up, in the padding left and right of the text.
        const int row = int(b.center().y());
        const bool overHole = rect.y() <= H - row - 1; // the box overlaps the rectangle there
        const QRgb beneath = overHole ? white : dimmed(white);
        EXPECT_PIXEL(img, int(b.left()) + 2, row, scaled(beneath, 0.25));
        EXPECT_PIXEL(img, int(b.right()) - 3, row, scaled(beneath, 0.25));
        EXPECT_PIXEL(img, int(b.left()) - 2, row, beneath);
        EXPECT_PIXEL(img, int(b.right()) + 2, row, beneath);

        // White text inside it.
        const QRect text = b.adjusted(5, 5, -5, -5).toAlignedRect();
        int brightest = 0;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x)
                brightest = std::max(brightest, qGray(img.pixel(x, y)));
        QVERIFY2(brightest > 200, qPrintable(QString::number(brightest)));
    }

    void highlightTintsAndOutlinesTheWindow_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<OverlayState>("state");
        const QRectF onPrimary(100, 60, 120, 80);
        QTest::newRow("hovering") << QPointF(0, 0) << hovering(onPrimary);
        QTest::newRow("offset screen") << QPointF(1280, -300) << hovering(onPrimary.translated(1280, -300));
        // A press that has not become a drag yet keeps the highlight.
        QTest::newRow("dragging without selection") << QPointF(0, 0) << OverlayState{onPrimary, std::nullopt, true};
    }
    void highlightTintsAndOutlinesTheWindow()
    {
        QFETCH(QPointF, origin);
        QFETCH(OverlayState, state);
        const QImage screen = whiteBackdrop();
        const QImage img = render(state, origin, screen);
        const QRgb white = qRgb(255, 255, 255);
        const QRect area(100, 160, 120, 80);
        const QRectF label = labelBoxOnWidget(QRectF(100, 60, 120, 80));
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                if (label.adjusted(-1, -1, 1, 1).contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                if (!area.contains(x, y))
                    EXPECT_PIXEL(img, x, y, white);
                else if (area.adjusted(2, 2, -2, -2).contains(x, y))
                    EXPECT_PIXEL(img, x, y, over(accent, 0.2, white));
                else
                    EXPECT_PIXEL(img, x, y, accent.rgb()); // two points wide, inside the window
            }
        }
        // The label under the window, on the screen as it is.
        EXPECT_PIXEL(img, int(label.center().x()), int(label.top()) + 1, scaled(white, 0.25));
    }

    void nothingIsDrawn_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<OverlayState>("state");
        QTest::newRow("initial state") << QPointF(0, 0) << OverlayState{};
        QTest::newRow("dragging, nothing to show") << QPointF(0, 0) << OverlayState{std::nullopt, std::nullopt, true};
        QTest::newRow("selection kept after the drag") << QPointF(0, 0) << OverlayState{std::nullopt, QRectF(100, 60, 120, 80), false};
        QTest::newRow("zero-width window") << QPointF(0, 0) << hovering(QRectF(100, 60, 0, 80));
        QTest::newRow("zero-height window") << QPointF(0, 0) << hovering(QRectF(100, 60, 120, 0));
        QTest::newRow("window on the screen to the right") << QPointF(400, 0) << hovering(QRectF(100, 60, 120, 80));
        // Its label would rest at the bottom of this screen if it were laid out here.
        QTest::newRow("window on the screen below") << QPointF(0, 300) << hovering(QRectF(100, 60, 120, 80));
        QTest::newRow("window just left of this screen") << QPointF(400, 0) << hovering(QRectF(360, 60, 30, 80));
    }
    void nothingIsDrawn()
    {
        QFETCH(QPointF, origin);
        QFETCH(OverlayState, state);
        const QImage screen = patternBackdrop();
        const QImage expected = screen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(render(state, origin, screen, false), expected);
        QCOMPARE(render(state, origin, screen, true), expected);
    }

    // The widget paints through the same drawing, with its own fields.
    void widgetDrawsItsState()
    {
        OverlayView view;
        view.resize(W, H);
        view.screenOrigin = QPointF(-400, 100);
        view.state = selecting(QRectF(-300, 160, 120, 80));
        view.setBackdrop(patternBackdrop());
        const QImage shown = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage wanted =
            render(view.state, view.screenOrigin, patternBackdrop()).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown, wanted);
    }

    void mouseReachesTheDelegateInGlobalPoints()
    {
        RecordingDelegate delegate;
        OverlayView view;
        view.resize(W, H);
        view.screenOrigin = QPointF(1280, -100);
        view.delegate = &delegate;
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.cursor().shape(), Qt::CrossCursor);

        // Widget pixel (x, y) is the global point (1280 + x, -100 + 300 - y).
        QTest::mouseMove(&view, QPoint(10, 20));
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseMove(&view, QPoint(50, 60));
        QTest::mouseMove(&view, QPoint(450, 320)); // held past the edge, onto another screen
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(450, 320));
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(70, 80));
        QTest::mouseRelease(&view, Qt::RightButton, {}, QPoint(70, 80));
        QCOMPARE(delegate.calls, (QStringList{"moved 1290,180", "down 1310,160", "dragged 1330,140",
                                              "dragged 1730,-120", "up 1730,-120", "cancel"}));

        delegate.calls.clear();
        view.delegate = nullptr;
        QTest::mouseMove(&view, QPoint(10, 20));
        QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mousePress(&view, Qt::RightButton, {}, QPoint(30, 40));
        QCOMPARE(delegate.calls, QStringList{});
    }
};

QTEST_MAIN(OverlayViewTest)
#include "tst_overlayview.moc"
