// SPDX-License-Identifier: MIT
#include "DecodedPng.h"
#include "ScreenPattern.h"
#include "XvfbSession.h"

#include "platform/x11/X11ScreenGrabber.h"

#include <QtTest>

using orvel::RootRect;
using orvel::X11ScreenGrabber;
// Runs X11ScreenGrabber against an Xvfb display whose root shows a known pattern, so every grabbed
// pixel can be checked by its position. One session and one connection are set up first and shared
// by all the tests, which is why a test that creates a window destroys it again. Grabs are tried
// both as a whole image and as strips given to a callback, over shared memory and over GetImage;
// the remaining tests cover refused areas and window frames.
Q_DECLARE_METATYPE(X11ScreenGrabber::Transport)
Q_DECLARE_METATYPE(RootRect)

// The grabber on a bare display (no window manager), both transports.
class TestX11ScreenGrabber : public QObject {
    Q_OBJECT

    std::unique_ptr<XvfbSession> session_;
    // Declared after the session so that it is also destroyed before it.
    std::unique_ptr<orvel::X11Connection> conn_;

private slots:
    // The order matters: open() is given no display name, so the session has to be up first, and
    // the pattern needs the connection. If a check here fails, Qt Test runs none of the tests.
    void initTestCase()
    {
        session_ = std::make_unique<XvfbSession>();
        QVERIFY2(session_->ok(), qPrintable(session_->error()));
        conn_ = orvel::X11Connection::open();
        QVERIFY(conn_);
        QVERIFY2(showRootPattern(*conn_), "the display is not 24-bit xRGB");
    }
    void cleanupTestCase()
    {
        // The connection is closed while its server is still running. Both resets are harmless on
        // null, as when initTestCase stopped early.
        conn_.reset();
        session_.reset();
    }

    // Three rectangles for each transport, also used by the streaming test. The inner one has odd
    // offsets and sizes, so its rows are 999 bytes, not a multiple of four; the corner one ends
    // exactly at 1280 by 800, the last pixel that is still allowed.
    void grabsPixelExact_data()
    {
        QTest::addColumn<X11ScreenGrabber::Transport>("transport");
        QTest::addColumn<RootRect>("rect");
        for (auto [name, transport] : {std::pair{"shared memory", X11ScreenGrabber::Transport::Auto},
                                        std::pair{"GetImage", X11ScreenGrabber::Transport::GetImage}}) {
            QTest::addRow("%s, whole root", name) << transport << RootRect{0, 0, 1280, 800};
            QTest::addRow("%s, odd inner rectangle", name) << transport << RootRect{257, 131, 333, 77};
            QTest::addRow("%s, one pixel in the corner", name) << transport << RootRect{1279, 799, 1, 1};
        }
    }
    void grabsPixelExact()
    {
        QFETCH(X11ScreenGrabber::Transport, transport);
        QFETCH(RootRect, rect);
        X11ScreenGrabber grabber(*conn_, transport);
        std::string why;
        auto image = grabber.grab(rect, why);
        QVERIFY2(image, why.c_str());
        // Xvfb runs beside us, so the fast path must not quietly fall back.
        QCOMPARE(image->fromSharedMemory(), transport == X11ScreenGrabber::Transport::Auto);
        DecodedPng got;
        got.width = image->width();
        got.height = image->height();
        QCOMPARE(got.width, rect.width);
        QCOMPARE(got.height, rect.height);
        // Rows are copied one at a time through row(y), taking width * 3 bytes of each, so the
        // check doesn't depend on how the image spaces its rows in memory.
        for (int y = 0; y < got.height; ++y)
            got.rgb.insert(got.rgb.end(), image->row(y), image->row(y) + got.width * 3);
        // The rectangle's origin is passed on because the pattern is defined in root coordinates:
        // the first pixel of the inner rectangle has to match the pattern at 257, 131.
        const QString mismatch = firstMismatch(got, rect.x, rect.y, rootPattern);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The same picture handed on strip by strip: every row once, in order.
    void streamsPixelExact_data() { grabsPixelExact_data(); }
    // The sink appends each strip to one picture and counts its rows. A lost or repeated strip
    // gives the wrong height, and strips out of order give wrong pixels.
    void streamsPixelExact()
    {
        QFETCH(X11ScreenGrabber::Transport, transport);
        QFETCH(RootRect, rect);
        X11ScreenGrabber grabber(*conn_, transport);
        DecodedPng got;
        got.width = rect.width;
        int strips = 0;
        std::string why;
        const bool grabbed = grabber.grab(rect, [&](const uint8_t *rows, std::size_t stride, int count) {
            ++strips;
            // The stride may be larger than a row, so only the first rect.width * 3 bytes of each
            // row are kept.
            for (int r = 0; r < count; ++r)
                got.rgb.insert(got.rgb.end(), rows + stride * r, rows + stride * r + rect.width * 3);
            got.height += count;
            return true;
        }, why);
        QVERIFY2(grabbed, why.c_str());
        QCOMPARE(got.height, rect.height);
        // The whole root is several strips: a picture held whole would be one.
        QVERIFY(rect.height < 800 || strips > 1);
        const QString mismatch = firstMismatch(got, rect.x, rect.y, rootPattern);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A sink that stops (a full disk) ends the read at once, by either transport.
    void streamStopsWhenTheSinkDoes_data()
    {
        QTest::addColumn<X11ScreenGrabber::Transport>("transport");
        QTest::newRow("shared memory") << X11ScreenGrabber::Transport::Auto;
        QTest::newRow("GetImage") << X11ScreenGrabber::Transport::GetImage;
    }
    void streamStopsWhenTheSinkDoes()
    {
        QFETCH(X11ScreenGrabber::Transport, transport);
        X11ScreenGrabber grabber(*conn_, transport);
        int calls = 0;
        std::string why;
        // The sink accepts the first strip and refuses the second. Exactly two calls means that
        // nothing was delivered after the refusal.
        QVERIFY(!grabber.grab({0, 0, 1280, 800}, [&](const uint8_t *, std::size_t, int) { return ++calls < 2; }, why));
        QCOMPARE(calls, 2);
        // A stop asked for by the sink returns false but leaves the message empty, so a caller can
        // tell it from a failure of the grab itself.
        QVERIFY2(why.empty(), why.c_str());
        // The connection is still good for the next capture.
        QVERIFY(grabber.grab({0, 0, 10, 10}, why));
    }

    void refusesAreaBeyondRoot()
    {
        X11ScreenGrabber grabber(*conn_);
        std::string why;
        // The left edge is inside the root, but 1200 + 100 = 1300 passes its width of 1280. The
        // area is refused with a reason, not clipped as a window's frame is.
        QVERIFY(!grabber.grab({1200, 0, 100, 10}, why));
        QVERIFY(!why.empty());
    }

    // Without a window manager the top-level is the window itself; its X
    // border belongs to what the user sees.
    void windowFrameIncludesBorder()
    {
        const xcb_window_t window = createPatternWindow(*conn_, 100, 50, 40, 30, 3, true);
        QVERIFY(window != XCB_NONE);
        X11ScreenGrabber grabber(*conn_);
        std::string why;
        const auto frame = grabber.windowFrame(window, why);
        // Destroyed before the result is checked, since a failed check returns at once and would
        // leave the window covering the pattern for later tests. The flush sends the request,
        // which xcb otherwise holds in its buffer.
        xcb_destroy_window(conn_->get(), window);
        xcb_flush(conn_->get());
        QVERIFY2(frame, why.c_str());
        // The border adds 3 pixels on each side: 40 + 6 = 46 and 30 + 6 = 36. The position stays
        // 100, 50 because X places a window by the outer corner of its border.
        QCOMPARE(*frame, (RootRect{100, 50, 46, 36}));
    }

    // The window hangs over the left and bottom edges. Across, -20 to 80 leaves 80 columns from 0;
    // down, 780 to 880 is cut at 800, which leaves 20 rows.
    void windowFrameClippedToRoot()
    {
        const xcb_window_t window = createPatternWindow(*conn_, -20, 780, 100, 100, 0, true);
        QVERIFY(window != XCB_NONE);
        X11ScreenGrabber grabber(*conn_);
        std::string why;
        const auto frame = grabber.windowFrame(window, why);
        xcb_destroy_window(conn_->get(), window);
        xcb_flush(conn_->get());
        QVERIFY2(frame, why.c_str());
        QCOMPARE(*frame, (RootRect{0, 780, 80, 20}));
    }
};

QTEST_GUILESS_MAIN(TestX11ScreenGrabber)
#include "tst_x11screengrabber.moc"
