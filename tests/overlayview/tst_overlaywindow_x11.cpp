// SPDX-License-Identifier: MIT
#include "X11TestMain.h"
#include "XvfbSession.h"

#include "capture/ScreenGeometry.h"
#include "overlay/OverlayView.h"
#include "overlay/OverlayWindow.h"
#include "platform/x11/X11Compositor.h"
#include "platform/x11/X11Connection.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace orvel;

namespace {

class RecordingDelegate final : public OverlayViewDelegate {
public:
    QStringList calls;
    static QString pt(const QPointF &p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); }
    void overlayMouseMoved(const QPointF &) override {}
    void overlayMouseDown(const QPointF &at) override { calls << "down " + pt(at); }
    void overlayMouseDragged(const QPointF &) override {}
    void overlayMouseUp(const QPointF &at) override { calls << "up " + pt(at); }
    void overlayCancel() override { calls << QStringLiteral("cancel"); }
};

// Every key press the program's widgets receive: the key and who got it
// first (an unhandled key travels on to the parents).
class KeyRecorder final : public QObject {
public:
    KeyRecorder() { qApp->installEventFilter(this); }
    ~KeyRecorder() override { qApp->removeEventFilter(this); }
    QList<std::pair<int, QObject *>> keys;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType() && event != last_) {
            keys << std::pair{static_cast<QKeyEvent *>(event)->key(), receiver};
            last_ = event;
        }
        return false;
    }

private:
    QEvent *last_ = nullptr;
};

// Where the server has a window, in root pixels, and whether the window
// manager was told to leave it alone.
struct Placement {
    QRect rect;
    bool overrideRedirect = false;
};

Placement placementOf(xcb_window_t window)
{
    const auto conn = X11Connection::open();
    if (!conn)
        return {};
    const auto geoCookie = xcb_get_geometry(conn->get(), window);
    const auto rootCookie = xcb_translate_coordinates(conn->get(), window, conn->root(), 0, 0);
    const auto attrCookie = xcb_get_window_attributes(conn->get(), window);
    const XcbReply<xcb_get_geometry_reply_t> geo(xcb_get_geometry_reply(conn->get(), geoCookie, nullptr));
    const XcbReply<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(conn->get(), rootCookie, nullptr));
    const XcbReply<xcb_get_window_attributes_reply_t> attr(xcb_get_window_attributes_reply(conn->get(), attrCookie, nullptr));
    if (!geo || !at || !attr)
        return {};
    return {QRect(at->dst_x, at->dst_y, geo->width, geo->height), attr->override_redirect != 0};
}

// What the root window shows, read with a plain GetImage (Xvfb's 24-bit
// visual comes as 32-bit little-endian pixels, which is QImage's RGB32).
QImage screenNow()
{
    const auto conn = X11Connection::open();
    if (!conn)
        return {};
    const QRect rect(0, 0, 1280, 800);
    const auto cookie = xcb_get_image(conn->get(), XCB_IMAGE_FORMAT_Z_PIXMAP, conn->root(), 0, 0,
                                      uint16_t(rect.width()), uint16_t(rect.height()), ~0u);
    const XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(conn->get(), cookie, nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) != rect.width() * rect.height() * 4)
        return {};
    return QImage(xcb_get_image_data(reply.get()), rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32)
        .copy();
}

} // namespace

// The overlay window on a real X server, next to another program's window.
class OverlayWindowX11Test : public QObject {
    Q_OBJECT
    XvfbSession &x;
    std::unique_ptr<QProcess> target;
    QByteArray targetOutput;
    QString targetWindow;

    bool xdo(const QStringList &args) { return x.run(QStringLiteral("xdotool"), args); }
    QByteArray targetSays()
    {
        targetOutput += target->readAllStandardOutput();
        return targetOutput;
    }
    // The other program's text cursor blinks, so the screen and the overlay's
    // snapshot of it are taken again until they fall within one blink.
    std::unique_ptr<OverlayWindow> openOverFrozenScreen(const QRectF &frame, const QRect &root,
                                                        OverlayViewDelegate &delegate, QImage &before)
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            before = screenNow();
            auto overlay = std::make_unique<OverlayWindow>(frame, delegate);
            if (overlay->view().backdrop() == before.copy(root))
                return overlay;
        }
        return nullptr;
    }
    QRectF wholeScreen()
    {
        const std::vector<Screen> list = screens();
        return list.empty() ? QRectF() : list.front().frame;
    }

public:
    explicit OverlayWindowX11Test(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        // Another program's window, a text field at (300, 200) in root pixels.
        target = std::make_unique<QProcess>();
        target->start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel-paste-target")),
                      {QStringLiteral("300"), QStringLiteral("200"), QStringLiteral("400"), QStringLiteral("300")});
        QVERIFY(target->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(targetSays().contains("ready 0x"), 20000);
        const int at = targetOutput.indexOf("ready 0x") + 6;
        targetWindow = QString::fromLatin1(targetOutput.mid(at, targetOutput.indexOf('\n', at) - at));
        QVERIFY(xdo({"search", "--sync", "--onlyvisible", "--name", "orvel-paste-target"}));
        QCOMPARE(wholeScreen(), QRectF(0, 0, 1280, 800));
    }

    void cleanupTestCase()
    {
        if (target) {
            target->terminate();
            target->waitForFinished(5000);
        }
    }

    void coversTheScreenOverrideRedirect()
    {
        RecordingDelegate delegate;
        OverlayWindow overlay(wholeScreen(), delegate);
        overlay.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay.window()));
        const Placement placed = placementOf(xcb_window_t(overlay.window().winId()));
        QCOMPARE(placed.rect, QRect(0, 0, 1280, 800));
        QVERIFY(placed.overrideRedirect);
        QCOMPARE(overlay.view().size(), QSize(1280, 800));
        QCOMPARE(overlay.view().screenOrigin, QPointF(0, 0));
    }

    // Two monitors side by side with the primary on the right: the left one's
    // frame starts at x = -640 in the bottom-left space, yet at root pixel 0.
    void eachMonitorIsCoveredAtItsRootPosition()
    {
        QVERIFY(x.run("xrandr", {"--setmonitor", "left", "640/169x800/212+0+0", "none"}));
        QVERIFY(x.run("xrandr", {"--setmonitor", "*right", "640/169x800/212+640+0", "none"}));
        const auto restore = qScopeGuard([this] {
            x.run("xrandr", {"--delmonitor", "left"});
            x.run("xrandr", {"--delmonitor", "right"});
        });
        // The server keeps the output's own monitor too; the primary comes first.
        const std::vector<Screen> list = screens();
        QVERIFY(list.size() >= 2);
        QCOMPARE(list[0].frame, QRectF(0, 0, 640, 800));
        QVERIFY(std::find(list.begin(), list.end(), Screen{QRectF(-640, 0, 640, 800)}) != list.end());

        // Each snapshot is of its own monitor.
        RecordingDelegate delegate;
        QImage before;
        const auto right = openOverFrozenScreen(QRectF(0, 0, 640, 800), QRect(640, 0, 640, 800), delegate, before);
        QVERIFY(right);
        const auto left = openOverFrozenScreen(QRectF(-640, 0, 640, 800), QRect(0, 0, 640, 800), delegate, before);
        QVERIFY(left);
        QVERIFY(before.copy(0, 0, 640, 800) != before.copy(640, 0, 640, 800));

        right->orderFront();
        left->orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&left->window()));
        QVERIFY(QTest::qWaitForWindowExposed(&right->window()));
        QTRY_COMPARE(placementOf(xcb_window_t(left->window().winId())).rect, QRect(0, 0, 640, 800));
        QTRY_COMPARE(placementOf(xcb_window_t(right->window().winId())).rect, QRect(640, 0, 640, 800));
        QCOMPARE(left->rootGeometry(), QRect(0, 0, 640, 800));
        QCOMPARE(left->view().screenOrigin, QPointF(-640, 0));
    }

    // Without a compositor the window is opaque: it shows the screen as it was
    // when it opened, so nothing changes until something is drawn.
    void withoutCompositorItShowsTheFrozenScreen()
    {
        QVERIFY(!compositingManagerRunning());
        RecordingDelegate delegate;
        QImage before;
        const auto opened = openOverFrozenScreen(wholeScreen(), QRect(0, 0, 1280, 800), delegate, before);
        QVERIFY(opened);
        OverlayWindow &overlay = *opened;
        QVERIFY(!overlay.translucent());
        // Not one colour: the other program's field is on it.
        QVERIFY(before.pixel(500, 350) != before.pixel(5, 5));

        overlay.orderFront();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay.window()));
        QTRY_COMPARE_WITH_TIMEOUT(screenNow(), before, 20000);

        // A selection inside the other program's field (root 300,200 400x300):
        // the field dimmed around it, as it was inside.
        overlay.setState({std::nullopt, QRectF(350, 350, 200, 150), true});
        const QRgb field = before.pixel(650, 480);
        QVERIFY(qGray(field) > 200);
        const QRgb dimmedField = qRgb(qRound(qRed(field) * 0.65), qRound(qGreen(field) * 0.65), qRound(qBlue(field) * 0.65));
        QTRY_COMPARE_WITH_TIMEOUT(screenNow().pixel(650, 480), dimmedField, 20000);
        QCOMPARE(screenNow().pixel(450, 375), before.pixel(450, 375)); // rows 300..449 from the top
        overlay.orderOut();
        QTRY_COMPARE_WITH_TIMEOUT(screenNow(), before, 20000);
    }

    // A compositing manager announces itself by owning _NET_WM_CM_S0; with
    // one, the window lets the live screen through instead.
    void withCompositorItIsTranslucent()
    {
        RecordingDelegate delegate;
        {
            const auto cm = X11Connection::open();
            QVERIFY(cm);
            const xcb_window_t owner = xcb_generate_id(cm->get());
            xcb_create_window(cm->get(), XCB_COPY_FROM_PARENT, owner, cm->root(), 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_set_selection_owner(cm->get(), owner, cm->atom("_NET_WM_CM_S0"), XCB_CURRENT_TIME);
            xcb_flush(cm->get());
            QTRY_VERIFY(compositingManagerRunning());

            OverlayWindow overlay(wholeScreen(), delegate);
            QVERIFY(overlay.translucent());
            QVERIFY(overlay.window().testAttribute(Qt::WA_TranslucentBackground));
            QVERIFY(overlay.view().backdrop().isNull());
        }
        // The manager's connection is gone, and its selection with it.
        QTRY_VERIFY(!compositingManagerRunning());
        OverlayWindow overlay(wholeScreen(), delegate);
        QVERIFY(!overlay.translucent());
        QVERIFY(!overlay.view().backdrop().isNull());
    }

    void makeKeyTakesKeysAndClicksUntilOrderedOut()
    {
        QVERIFY(xdo({"windowactivate", "--sync", targetWindow}));
        RecordingDelegate delegate;
        KeyRecorder recorder;
        OverlayWindow overlay(wholeScreen(), delegate);
        overlay.orderFront();
        overlay.makeKey();
        QTRY_VERIFY(overlay.holdsInput());

        // The other program gets the focus back; the keys still come here.
        QVERIFY(xdo({"windowfocus", "--sync", targetWindow}));
        QVERIFY(xdo({"key", "Escape"}));
        const QList<std::pair<int, QObject *>> escapeAtTheView{{Qt::Key_Escape, &overlay.view()}};
        QTRY_COMPARE(recorder.keys, escapeAtTheView);

        // A click over the other program's field lands on the overlay.
        QVERIFY(xdo({"mousemove", "500", "350", "click", "1"}));
        QTRY_COMPARE(delegate.calls, (QStringList{"down 500,450", "up 500,450"}));
        QVERIFY(xdo({"click", "3"}));
        QTRY_COMPARE(delegate.calls.size(), 3);
        QCOMPARE(delegate.calls.last(), QStringLiteral("cancel"));

        overlay.orderOut();
        QVERIFY(!overlay.holdsInput());
        // Now they reach the program beneath, and only these did.
        QVERIFY(xdo({"mousemove", "500", "350", "click", "1"}));
        QTRY_VERIFY_WITH_TIMEOUT(targetSays().contains("click "), 10000);
        QVERIFY(xdo({"windowactivate", "--sync", targetWindow}));
        QVERIFY(xdo({"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(targetSays().contains("escape"), 10000);
        QCOMPARE(targetOutput.count("click "), 1);
        QCOMPARE(targetOutput.count("escape"), 1);
        QCOMPARE(delegate.calls.size(), 3);
        QCOMPARE(recorder.keys, escapeAtTheView);
    }

    // A launcher may still hold the keyboard when the overlay opens.
    void keyboardHeldElsewhereIsGrabbedOnceReleased()
    {
        const auto launcher = X11Connection::open();
        QVERIFY(launcher);
        const auto cookie = xcb_grab_keyboard(launcher->get(), 0, launcher->root(), XCB_CURRENT_TIME,
                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        const XcbReply<xcb_grab_keyboard_reply_t> grabbed(xcb_grab_keyboard_reply(launcher->get(), cookie, nullptr));
        QVERIFY(grabbed && grabbed->status == XCB_GRAB_STATUS_SUCCESS);

        RecordingDelegate delegate;
        KeyRecorder recorder;
        OverlayWindow overlay(wholeScreen(), delegate);
        overlay.orderFront();
        overlay.makeKey();
        QVERIFY(!overlay.holdsInput());

        xcb_ungrab_keyboard(launcher->get(), XCB_CURRENT_TIME);
        xcb_flush(launcher->get());
        QTRY_VERIFY(overlay.holdsInput());
        QVERIFY(xdo({"key", "Escape"}));
        QTRY_COMPARE(recorder.keys, (QList<std::pair<int, QObject *>>{{Qt::Key_Escape, &overlay.view()}}));
        overlay.orderOut();
    }
};

int main(int argc, char **argv)
{
    return runOnVirtualDisplay<OverlayWindowX11Test>(argc, argv, XvfbSession::Options{1280, 800, true});
}

#include "tst_overlaywindow_x11.moc"
