// SPDX-License-Identifier: MIT
// The overlay of interactive capture on Wayland desktops: Orvel started as a
// user would, two windows to pick from, and a real mouse moved over them.
#include "OrvelProcess.h"
#include "PasteTargetProcess.h"
#include "TestPointer.h"
#include "WaylandSession.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;

// The rectangles the overlay has highlighted so far, from its log, in order.
QList<QRect> highlights(const QByteArray &said)
{
    static const QRegularExpression line(
        QStringLiteral(R"(overlay: highlight QRectF\((-?[\d.]+),(-?[\d.]+) ([\d.]+)x([\d.]+)\))"));
    QList<QRect> found;
    for (auto it = line.globalMatch(QString::fromUtf8(said)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        found << QRectF(m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                        m.captured(4).toDouble())
                     .toRect();
    }
    return found;
}

} // namespace

class WaylandOverlayTest : public QObject {
    Q_OBJECT
private slots:
    // The highlight follows the pointer from one window to the other and
    // back: KWin's windows carry no number Orvel can capture them by, and
    // sway tells no client where the pointer is, which once kept the first
    // window highlighted whatever the pointer did.
    void highlightFollowsThePointer_data()
    {
        QTest::addColumn<int>("desktop");
        // X windows place themselves on KWin; sway tiles native ones side by side.
        QTest::addColumn<QString>("windows");
        QTest::newRow("KWin") << int(WaylandSession::Desktop::kwin) << QStringLiteral("xcb");
        QTest::newRow("sway") << int(WaylandSession::Desktop::sway) << QStringLiteral("wayland");
    }
    void highlightFollowsThePointer()
    {
        QFETCH(int, desktop);
        QFETCH(QString, windows);
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop(desktop);
        options.width = screenWidth;
        options.height = screenHeight;
        options.trustedExecutables = {QCoreApplication::applicationFilePath()}; // KWin: the mouse
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));

        // Either way each point lies in one of them.
        PasteTargetProcess left;
        PasteTargetProcess right;
        QVERIFY(left.start(40, 40, 500, 300, windows));
        QVERIFY(right.start(700, 340, 500, 300, windows));
        const QPoint inLeft(290, 190);
        const QPoint inRight(950, 490);

        OrvelProcess orvel;
        QVERIFY(orvel.start({{"pasteBehavior", "manual"}}));
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        const std::unique_ptr<QProcess> asking = orvel.begin({QStringLiteral("capture-interactive")});
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("overlay: open"), orvel.said().constData(), 20000);

        std::string why;
        const std::unique_ptr<TestPointer> mouse = TestPointer::connect(why);
        QVERIFY2(mouse, why.c_str());
        QRect previous;
        for (const QPoint &at : {inLeft, inRight, inLeft}) {
            QVERIFY(mouse->moveTo(at.x(), at.y(), screenWidth, screenHeight));
            QTRY_VERIFY2_WITH_TIMEOUT(!highlights(orvel.said()).isEmpty() && highlights(orvel.said()).last().contains(at),
                                      orvel.said().constData(), 5000);
            const QRect now = highlights(orvel.said()).last();
            QVERIFY(now != previous);
            previous = now;
        }
    }
};

QTEST_GUILESS_MAIN(WaylandOverlayTest)
#include "tst_wayland_overlay.moc"
