// SPDX-License-Identifier: MIT
#include "InputGrabbed.h"
#include "PasteTargetProcess.h"
#include "X11TestMain.h"
#include "XvfbSession.h"

#include "overlay/OverlayController.h"
#include "overlay/OverlayWindow.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <cstdio>

using namespace orvel;

// Interactive selection on a real desktop: the overlay in this process, a
// window of another program to pick, the pointer driven by xdotool.
class OverlayX11Test : public QObject {
    Q_OBJECT
    XvfbSession &x;
    PasteTargetProcess target;

    using Answer = std::optional<std::optional<CaptureTarget>>;

    bool xdo(const QStringList &args) { return x.run(QStringLiteral("xdotool"), args); }

public:
    // Keeps a reference only, so the session has to outlive the test object.
    explicit OverlayX11Test(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        QVERIFY(target.start(300, 200, 400, 300));
        // With --sync, xdotool waits until a visible window of that name exists, so the click test
        // never runs against an empty desktop.
        QVERIFY(xdo({"search", "--sync", "--onlyvisible", "--name", "orvel-paste-target"}));
    }

    void dragAnswersTheRectangle()
    {
        // The pointer is placed before the overlay opens, so the press further down lands at (40,
        // 50) and becomes the rectangle's corner.
        QVERIFY(xdo({"mousemove", "40", "50"}));
        OverlayController overlay(platform(), makeOverlaySurface);
        Answer answer;
        overlay.begin([&answer](std::optional<CaptureTarget> t) { answer = t; });
        QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 10000); // the overlay is mapped and has the input
        QVERIFY(xdo({"mousedown", "1"}));
        QVERIFY(xdo({"mousemove", "120", "110"}));
        QVERIFY(xdo({"mousemove", "240", "200"}));
        QVERIFY(xdo({"mouseup", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        // The outer optional says that an answer came, the inner one that it holds a target; a
        // cancel fills only the outer one.
        QVERIFY(answer->has_value());
        const auto *rect = std::get_if<CaptureTarget::Rect>(&(**answer).value);
        QVERIFY(rect);
        // Spans press to release: 240 - 40 = 200 wide and 200 - 50 = 150 high. The stop at (120,
        // 110) leaves no trace in the answer.
        QCOMPARE(rect->rect, QRectF(40, 50, 200, 150));
    }

    void clickAnswersTheWindowUnderThePointer()
    {
        QVERIFY(xdo({"mousemove", "500", "350"})); // inside the other program's window
        OverlayController overlay(platform(), makeOverlaySurface);
        Answer answer;
        overlay.begin([&answer](std::optional<CaptureTarget> t) { answer = t; });
        QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 10000);
        // Press and release without motion in between, so no drag can start.
        QVERIFY(xdo({"click", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        QVERIFY(answer->has_value());
        const auto *window = std::get_if<CaptureTarget::Window>(&(**answer).value);
        QVERIFY2(window, "a click on a window answers that window");
        QCOMPARE(window->id, target.window());
    }

    void escapeAnswersNothing()
    {
        OverlayController overlay(platform(), makeOverlaySurface);
        Answer answer;
        overlay.begin([&answer](std::optional<CaptureTarget> t) { answer = t; });
        QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 10000);
        // Sent only once the input is grabbed; an earlier key press could go to another window and
        // leave the overlay open.
        QVERIFY(xdo({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), 10000);
        QVERIFY(!answer->has_value());
    }
};

int main(int argc, char **argv)
{
    // The coordinates used by the tests are absolute and have to fit in 1280 by 800; the target
    // window reaches to (700, 500).
    return runOnVirtualDisplay<OverlayX11Test>(argc, argv, XvfbSession::Options{1280, 800, true});
}

#include "tst_overlay_x11.moc"
