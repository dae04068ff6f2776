// SPDX-License-Identifier: MIT
// The countdown of a paste that waits for the click, on the Wayland desktops
// that keep surfaces of a client's own above their windows (KWin, sway):
// Orvel started as a user would, a native program full screen beneath, and
// everything seen from outside, in the desktop's own picture of the screen,
// through a real mouse's click and a real Escape key.
#include "DesktopPicture.h"
#include "FakeKeys.h"
#include "OrvelLog.h"
#include "OrvelRun.h"
#include "PasteTargetProcess.h"
#include "StandInCaptureTool.h"
#include "TestPointer.h"
#include "WaylandSession.h"
#include "platform/wayland/wlroots/VirtualKeyboard.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <memory>

namespace {

constexpr int screenWidth = 1280;
constexpr int screenHeight = 720;
// Where the countdown's dark body lies on that screen, as on X11: 320 × 40,
// centred, its bottom edge 120 above the screen's. Inside it, beside the text.
const QRect countdownBody(480, 560, 320, 40);
const QPoint besideTheText(countdownBody.left() + 8, countdownBody.center().y());

QString bin(const QString &name) { return OrvelRun::bin(name); }

bool dark(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool light(QRgb c) { return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200; }

} // namespace

class WaylandCountdownTest : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("QT_QPA_PLATFORM", "wayland"); } // the test's own windows are native
    void cleanup() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // The capture is published and the paste waits for the click: the
    // countdown is a layer surface, above the full-screen window, at the
    // bottom centre of the screen; a click on it lands in the window beneath
    // (the wait goes on: a click into the window that has the focus moves
    // nothing); Escape, pressed in that window, ends the wait and takes the
    // countdown away, and the next Escape reaches the window again.
    void countdownAboveAFullScreenWindow_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::newRow("KWin") << int(WaylandSession::Desktop::kwin);
        QTest::newRow("sway") << int(WaylandSession::Desktop::sway);
    }
    void countdownAboveAFullScreenWindow()
    {
        QFETCH(int, desktop);
        const auto kind = WaylandSession::Desktop(desktop);
        const bool kwin = kind == WaylandSession::Desktop::kwin;
        WaylandSession::Options options;
        options.desktop = kind;
        options.width = screenWidth;
        options.height = screenHeight;
        options.trustedExecutables = {QCoreApplication::applicationFilePath(), bin(QStringLiteral("orvel")),
                                      bin(QStringLiteral("orvel-capture"))};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        const bool pictures = !kwin || session.kwinOffersScreenshots();

        // A real Escape key, as a keyboard's, made ahead: the first keys of a
        // new keyboard can be lost while the compositor takes it in.
        std::string why;
        std::unique_ptr<FakeKeys> kwinKeys;
        std::unique_ptr<orvel::VirtualKeyboard> swayKeys;
        if (kwin)
            kwinKeys = FakeKeys::connect(why);
        else
            swayKeys = orvel::VirtualKeyboard::create(why);
        QVERIFY2(kwinKeys || swayKeys, why.c_str());

        OrvelRun orvel;
        orvel.extra = orvelLogEnvironment();
        QTemporaryDir scratch;
        if (!pictures) {
            qInfo("KWin offers no screenshot here: a stand-in capture tool gives the picture, and the countdown "
                  "is not seen on screen");
            orvel.captureTool = scratch.filePath(QStringLiteral("orvel-capture"));
            QVERIFY(writeStandInCaptureTool(orvel.captureTool, screenWidth, screenHeight));
        }
        PasteTargetProcess beneath;
        QVERIFY(beneath.start(0, 0, screenWidth, screenHeight, QStringLiteral("wayland"), true));
        QVERIFY(QTest::qWaitFor([&] { return beneath.said("focus"); }, 10000));
        QVERIFY(orvel.start({{QStringLiteral("pasteMode"), QStringLiteral("path")},
                             {QStringLiteral("pasteBehavior"), QStringLiteral("waitForClick")},
                             {QStringLiteral("waitSeconds"), QStringLiteral("60")}}));
        // Up and listening once it has said there is no tray.
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);

        QCOMPARE(orvel.command({QStringLiteral("capture-screen")}), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("countdown: a layer-shell surface on the overlay layer"),
                                  orvel.said().constData(), 20000);
        const QString shot = scratch.filePath(QStringLiteral("screen.png"));
        if (pictures) {
            QImage picture;
            // Painted a moment after it is placed.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    picture = desktopPicture(kind, shot);
                    return !picture.isNull() && dark(picture.pixel(besideTheText));
                },
                10000));
            keepForALook(picture, QStringLiteral("countdown-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
            QCOMPARE(picture.size(), QSize(screenWidth, screenHeight));
            // The window beneath everywhere else, its field white.
            for (const QPoint &outside : {QPoint(countdownBody.center().x(), countdownBody.top() - 30),
                                          QPoint(countdownBody.left() - 30, countdownBody.center().y()),
                                          QPoint(countdownBody.right() + 30, countdownBody.center().y())})
                QVERIFY2(light(picture.pixel(outside)),
                         qPrintable(QStringLiteral("at %1,%2").arg(outside.x()).arg(outside.y())));
        }

        const std::unique_ptr<TestPointer> mouse = TestPointer::connect(why);
        QVERIFY2(mouse, why.c_str());
        QVERIFY(mouse->moveTo(besideTheText.x(), besideTheText.y(), screenWidth, screenHeight));
        QVERIFY(mouse->click());
        QTRY_VERIFY2_WITH_TIMEOUT(beneath.said(QStringLiteral("click %1,%2").arg(besideTheText.x()).arg(besideTheText.y()).toUtf8()),
                                  beneath.output().constData(), 10000);
        QVERIFY2(!orvel.said().contains("the wait was cancelled"), orvel.said().constData());

        const auto escape = [&] { return kwin ? kwinKeys->chord({KEY_ESC}) : swayKeys->chord({XKB_KEY_Escape}); };
        QVERIFY(escape());
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("paste: the wait was cancelled"), orvel.said().constData(),
                                  10000);
        QVERIFY2(!beneath.said("escape"), "the Escape that cancels went to the window too");
        if (pictures) {
            const QImage after = desktopPicture(kind, shot);
            QVERIFY(!after.isNull());
            QVERIFY(light(after.pixel(besideTheText)));
        }
        // The wait over, Escape is the windows' again.
        QVERIFY(escape());
        QTRY_VERIFY2_WITH_TIMEOUT(beneath.said("escape"), beneath.output().constData(), 10000);
    }

    // On an output scaled by two the countdown keeps its size and place in
    // the layout, so it covers twice the pixels each way, painted at that
    // density: sway's screenshot has the output's pixels.
    void countdownAtTheOutputsScale()
    {
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::sway;
        options.width = screenWidth;
        options.height = screenHeight;
        options.swayConfig = {QStringLiteral("output HEADLESS-1 scale 2")};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        PasteTargetProcess beneath;
        QVERIFY(beneath.start(0, 0, screenWidth / 2, screenHeight / 2, QStringLiteral("wayland"), true));
        OrvelRun orvel;
        orvel.extra = orvelLogEnvironment();
        QVERIFY(orvel.start({{QStringLiteral("pasteBehavior"), QStringLiteral("waitForClick")},
                             {QStringLiteral("waitSeconds"), QStringLiteral("60")}}));
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);
        QCOMPARE(orvel.command({QStringLiteral("capture-screen")}), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("countdown: a layer-shell surface on the overlay layer"),
                                  orvel.said().constData(), 20000);
        QVERIFY2(orvel.said().contains("scale 2"), orvel.said().constData());
        // In the layout: 640 × 360, the body at (160, 200), 320 × 40.
        const QRect body(320, 400, 640, 80);
        QTemporaryDir scratch;
        QImage picture;
        QVERIFY(QTest::qWaitFor(
            [&] {
                picture = desktopPicture(WaylandSession::Desktop::sway, scratch.filePath(QStringLiteral("screen.png")));
                return !picture.isNull() && dark(picture.pixel(body.left() + 16, body.center().y()));
            },
            10000));
        keepForALook(picture, QStringLiteral("countdown-sway-scale2.png"));
        QCOMPARE(picture.size(), QSize(screenWidth, screenHeight));
        for (const QPoint &inside : {body.topLeft() + QPoint(20, 4), body.bottomRight() - QPoint(20, 4)})
            QVERIFY2(dark(picture.pixel(inside)), qPrintable(QStringLiteral("at %1,%2").arg(inside.x()).arg(inside.y())));
        // Beyond its shadow, 30 pixels of the layout out.
        for (const QPoint &outside : {body.topLeft() - QPoint(0, 60), body.bottomRight() + QPoint(0, 60),
                                      body.topLeft() - QPoint(60, 0), body.bottomRight() + QPoint(60, 0)})
            QVERIFY2(light(picture.pixel(outside)),
                     qPrintable(QStringLiteral("at %1,%2").arg(outside.x()).arg(outside.y())));
    }
};

QTEST_GUILESS_MAIN(WaylandCountdownTest)
#include "tst_wayland_countdown.moc"
