// SPDX-License-Identifier: MIT
// The overlay of interactive capture on the Wayland desktops that offer layer
// surfaces (KWin, sway): Orvel started as a user would, two windows to pick
// from, a real mouse moved over them and a real Escape key.
#include "DesktopPicture.h"
#include "FakeKeys.h"
#include "OrvelLog.h"
#include "OrvelRun.h"
#include "PasteTargetProcess.h"
#include "TestPointer.h"
#include "WaylandSession.h"
#include "platform/wayland/wlroots/VirtualKeyboard.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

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

// Presses Escape as a keyboard would.
bool keyboard(WaylandSession::Desktop desktop, std::string &why)
{
    if (desktop == WaylandSession::Desktop::kwin) {
        const std::unique_ptr<FakeKeys> keys = FakeKeys::connect(why);
        return keys && keys->chord({KEY_ESC});
    }
    const std::unique_ptr<orvel::VirtualKeyboard> keys = orvel::VirtualKeyboard::create(why);
    if (!keys)
        return false;
    // The first keys of a new keyboard can be lost while sway takes it in.
    QTest::qWait(500);
    return keys->chord({XKB_KEY_Escape});
}

} // namespace

class WaylandOverlayTest : public QObject {
    Q_OBJECT
private slots:
    // The overlay is a layer surface, and its highlight follows the pointer
    // from one window to the other and back (KWin's windows carry no number
    // Orvel can capture them by, and sway tells no client where the pointer
    // is, which once kept the first window highlighted whatever the pointer
    // did), on screen as in its log; Escape closes it, the keyboard being the
    // overlay's; a click captures the window under it. On sway, it covers
    // the bar as well.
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
        // sway with its bar, a layer surface that keeps the bottom edge for
        // itself: the overlay covers it too.
        if (options.desktop == WaylandSession::Desktop::sway)
            options.swayConfig = {QStringLiteral("bar {"), QStringLiteral("  position bottom"), QStringLiteral("}")};
        options.width = screenWidth;
        options.height = screenHeight;
        // KWin: the mouse, and pictures of the screen.
        options.trustedExecutables = {QCoreApplication::applicationFilePath(), OrvelRun::bin(QStringLiteral("orvel-capture"))};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        const bool pictures = desktop != int(WaylandSession::Desktop::kwin) || session.kwinOffersScreenshots();

        // Either way each point lies in one of them.
        PasteTargetProcess left;
        PasteTargetProcess right;
        QVERIFY(left.start(40, 40, 500, 300, windows));
        QVERIFY(right.start(700, 340, 500, 300, windows));
        const QPoint inLeft(290, 190);
        const QPoint inRight(950, 490);

        OrvelRun orvel;
        orvel.extra = orvelLogEnvironment();
        QVERIFY(orvel.start({{QStringLiteral("pasteBehavior"), QStringLiteral("manual")}}));
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        const std::unique_ptr<QProcess> asking = orvel.begin({QStringLiteral("capture-interactive")});
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("overlay: open"), orvel.said().constData(), 20000);
        QVERIFY2(orvel.said().contains("overlay: a layer-shell surface on the overlay layer of the output at QPoint(0,0) "
                                       "size QSize(1280, 720)"),
                 orvel.said().constData());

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
        // On screen, the window under the pointer is tinted with the
        // highlight, the other one left as it is (white).
        QTemporaryDir scratch;
        const QImage picture = pictures ? desktopPicture(WaylandSession::Desktop(desktop), scratch.filePath(QStringLiteral("screen.png"))) : QImage();
        if (pictures) {
            QVERIFY(!picture.isNull());
            keepForALook(picture, QStringLiteral("overlay-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
            const QRgb tinted = picture.pixel(inLeft);
            const QRgb plain = picture.pixel(inRight);
            QVERIFY2(qRed(plain) > 200 && qGreen(plain) > 200 && qBlue(plain) > 200, "the other window is not left white");
            QVERIFY2(tinted != plain, "the window under the pointer is not highlighted");
        }

        // Escape reaches the overlay, which has the keyboard whatever had it before.
        QVERIFY(keyboard(WaylandSession::Desktop(desktop), why));
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("overlay: cancelled"), orvel.said().constData(), 10000);
        QVERIFY(asking->waitForFinished(10000));

        // Open again over the other window, a click there: its frame is
        // captured, and the overlay is gone from the picture (no tint). The
        // click waits for the hover: the window it takes is the one the
        // last hover tick found.
        QVERIFY(mouse->moveTo(inRight.x(), inRight.y(), screenWidth, screenHeight));
        const std::unique_ptr<QProcess> again = orvel.begin({QStringLiteral("capture-interactive")});
        QTRY_COMPARE_WITH_TIMEOUT(orvel.said().count("overlay: open"), 2, 20000);
        // Under a pointer that has not moved since it appeared, sway 1.10
        // gives the overlay no click: a hand on the mouse moves it first.
        QTest::qWait(300);
        QVERIFY(mouse->moveTo(inRight.x() + 1, inRight.y() + 1, screenWidth, screenHeight));
        QTest::qWait(300);
        QTRY_VERIFY2_WITH_TIMEOUT(highlights(orvel.said()).last().contains(inRight), orvel.said().constData(), 5000);
        const QRect frame = highlights(orvel.said()).last();
        QVERIFY(mouse->click());
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("overlay: rectangle"), orvel.said().constData(), 10000);
        if (!pictures)
            return; // KWin gives no picture here
        const QDir captures(orvel.home.filePath(QStringLiteral("Pictures/Orvel")));
        QTRY_COMPARE_WITH_TIMEOUT(captures.entryList({QStringLiteral("*.jpg")}, QDir::Files).size(), qsizetype(1), 20000);
        const QString file = captures.filePath(captures.entryList({QStringLiteral("*.jpg")}, QDir::Files).first());
        QTRY_COMPARE_WITH_TIMEOUT(QImage(file).size(), frame.size(), 10000); // whole once written
        const QImage captured = QImage(file);
        const QRgb middle = captured.pixel(captured.width() / 2, captured.height() / 2);
        QVERIFY2(qRed(middle) > 240 && qGreen(middle) > 240 && qBlue(middle) > 240, "the overlay is in the picture");
        QByteArray answer;
        QTRY_VERIFY_WITH_TIMEOUT((answer += again->readAllStandardOutput()).contains(file.toUtf8()), 10000);
        // The command ends once it has its answer, with the stored status.
        QTRY_COMPARE_WITH_TIMEOUT(again->state(), QProcess::NotRunning, 10000);
        QCOMPARE(again->exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(WaylandOverlayTest)
#include "tst_wayland_overlay.moc"
