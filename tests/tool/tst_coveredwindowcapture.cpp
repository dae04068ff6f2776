// SPDX-License-Identifier: MIT
#include "DecodedPng.h"
#include "XvfbSession.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ScreenGrabber.h"

#include <QtTest>

#include <csignal>
#include <xcb/composite.h>

using orvel::RootRect;
using orvel::X11Connection;
using orvel::XcbReply;

namespace {

// Both the capture tool and the helper that shows a coloured window are started from this
// directory.
QString binDir() { return qEnvironmentVariable("ORVEL_BIN_DIR"); }

// The two colours differ in every channel. They also end up in the window titles, by which
// colourWindow tells the windows apart, so they must stay distinct.
const Rgb coveredColour{200, 30, 40};
const Rgb coveringColour{20, 60, 210};

bool contains(const RootRect &r, int x, int y)
{
    // The right and bottom edges are outside: with x 0 and width 10, column 9 is in and 10 is not.
    // An empty rectangle contains no point.
    return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height;
}

// A program the test started, stopped by its PID whatever happens.
class Child {
public:
    Child(const QString &program, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Names the X11 platform plugin outright, so a Qt program lands on the test's display even
        // when the surrounding session prefers another platform.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(env);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(program, args);
    }
    ~Child() { stop(); }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // The constructor does not wait, so a program that is missing or fails to start shows up here.
    bool running() { return process_.waitForStarted(5000) && process_.state() == QProcess::Running; }
    bool said(const QByteArray &line)
    {
        // Output arrives in pieces, so it is gathered across calls; a line split between two reads
        // is still found, and one seen once is found again on later calls.
        output_ += process_.readAllStandardOutput();
        return output_.split('\n').contains(line);
    }
    void stop()
    {
        // Makes a second call harmless, as when a scope guard stops the process before the
        // destructor does. It also keeps kill() away from pid 0, which processId() gives for an
        // ended process and which would signal the test's own process group.
        if (process_.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(process_.processId()), SIGTERM);
        // Asks politely first and forces the end after 3 seconds. The wait after SIGKILL lets
        // QProcess collect the ended process.
        if (!process_.waitForFinished(3000)) {
            ::kill(pid_t(process_.processId()), SIGKILL);
            process_.waitForFinished(3000);
        }
    }

private:
    QProcess process_;
    QByteArray output_;
};

// The window manager's frame around a client window, and where both lie on the root.
struct Placed {
    xcb_window_t client = XCB_NONE;
    xcb_window_t frame = XCB_NONE;
    // The client's area without any border, unlike the frame's rectangle below.
    RootRect clientRect;
    RootRect frameRect; // border included
};

// Gives nothing as soon as one reply is missing, for instance because the window has gone. For a
// window without a frame, `frame` equals `client`, which the caller has to check.
std::optional<Placed> placed(const X11Connection &conn, xcb_window_t client)
{
    xcb_connection_t *c = conn.get();
    Placed p;
    p.client = client;
    p.frame = client;
    for (;;) {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, p.frame), nullptr));
        if (!tree)
            return std::nullopt;
        // Stops at the window directly below the root, however many windows the window manager has
        // nested in between.
        if (tree->parent == conn.root())
            break;
        p.frame = tree->parent;
    }
    XcbReply<xcb_get_geometry_reply_t> clientSize(xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr));
    XcbReply<xcb_get_geometry_reply_t> frameSize(xcb_get_geometry_reply(c, xcb_get_geometry(c, p.frame), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> clientAt(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, conn.root(), 0, 0), nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> frameAt(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, p.frame, conn.root(), 0, 0), nullptr));
    if (!clientSize || !frameSize || !clientAt || !frameAt)
        return std::nullopt;
    // Translating 0,0 gives the corner inside the border. With a border of 2, an inner corner at
    // 50,40 and a size of 300x220, the frame covers 48,38 with 304x224.
    const int border = frameSize->border_width;
    p.clientRect = {clientAt->dst_x, clientAt->dst_y, clientSize->width, clientSize->height};
    p.frameRect = {frameAt->dst_x - border, frameAt->dst_y - border, frameSize->width + 2 * border,
                   frameSize->height + 2 * border};
    return p;
}

// Whether `window` has an off-screen pixmap of its own, as windows have once
// a compositing manager has redirected them.
bool redirected(const X11Connection &conn, xcb_window_t window)
{
    xcb_connection_t *c = conn.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    // The request has no reply, so it is sent checked and its error is waited for. The server
    // refuses it for a window that is not redirected or not viewable, so the window asked about
    // must be mapped.
    XcbReply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_composite_name_window_pixmap_checked(c, window, pixmap)));
    if (error)
        return false;
    // The name is a reference that keeps the pixmap alive, so it is given back at once. After an
    // error nothing was made and there is nothing to free.
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    return true;
}

bool compositingManagerOwnsScreen(const X11Connection &conn)
{
    // A compositing manager for screen 0 announces itself by owning this selection. A missing atom
    // is taken to mean that there is no manager.
    const xcb_atom_t selection = conn.atom("_NET_WM_CM_S0", true);
    if (selection == XCB_ATOM_NONE)
        return false;
    XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(conn.get(), xcb_get_selection_owner(conn.get(), selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

// Lets the data table below have a column of this type.
Q_DECLARE_METATYPE(Rgb)

// orvel-capture -l of a window that another window partly covers, under a
// window manager, with and without a compositing manager.
class TestCoveredWindowCapture : public QObject {
    Q_OBJECT

    std::unique_ptr<XvfbSession> session_;
    // Declared after session_, so it is destroyed before the server's session ends.
    std::unique_ptr<X11Connection> conn_;

    // Started at its place on the display; its client id once it has painted.
    // Nothing, with the reason in `why`, when it did not come up.
    std::unique_ptr<Child> colourWindow(const Rgb &colour, const QRect &where, xcb_window_t &client, QString &why)
    {
        // The same text goes into the error messages and into the title searched for, so it must
        // match how the helper writes its title.
        const QString rgb = QStringLiteral("%1,%2,%3").arg(colour.r).arg(colour.g).arg(colour.b);
        auto window = std::make_unique<Child>(
            QDir(binDir()).filePath(QStringLiteral("orvel-colour-window")),
            QStringList{QString::number(where.x()), QString::number(where.y()), QString::number(where.width()),
                        QString::number(where.height()), QString::number(colour.r), QString::number(colour.g),
                        QString::number(colour.b)});
        if (!window->running()) {
            why = QStringLiteral("orvel-colour-window %1 did not start").arg(rgb);
            return nullptr;
        }
        // qWaitFor keeps the event loop turning while it polls, which lets QProcess take in the
        // helper's output.
        if (!QTest::qWaitFor([&] { return window->said("ready"); }, 20000)) {
            why = QStringLiteral("orvel-colour-window %1 never painted").arg(rgb);
            return nullptr;
        }
        QByteArray found;
        // xdotool treats the name as a regular expression. The anchors keep a title that merely
        // contains this one from matching, as "20,60,21" would otherwise match "20,60,210".
        if (!session_->run(QStringLiteral("xdotool"),
                           {QStringLiteral("search"), QStringLiteral("--name"),
                            QStringLiteral("^orvel-colour-window %1$").arg(rgb)},
                           &found)) {
            why = QStringLiteral("xdotool found no window titled orvel-colour-window %1").arg(rgb);
            return nullptr;
        }
        // xdotool prints one id per line and the last is taken. Text that is no number converts to
        // 0, which equals XCB_NONE and is caught below.
        client = found.trimmed().split('\n').last().toUInt();
        if (client == XCB_NONE) {
            why = QStringLiteral("xdotool gave no window id: ") + QString::fromLatin1(found);
            return nullptr;
        }
        // The caller owns the process: the window stays up for as long as the returned pointer
        // lives. `client` counts only when the result is not null.
        return window;
    }

    // openbox names itself on the root a moment before it frames windows; a
    // window mapped in between is never shown. Maps probes of our own until
    // one is framed.
    bool windowManagerFrames()
    {
        xcb_connection_t *c = conn_->get();
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            // A new window for each pass, since one mapped too early would stay unframed however
            // long it is watched. It leaves override-redirect unset, so the window manager is
            // asked to manage it.
            const xcb_window_t probe = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, conn_->root(), 0, 0, 10, 10, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_map_window(c, probe);
            xcb_flush(c);
            const bool framed = QTest::qWaitFor(
                [&] {
                    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, probe), nullptr));
                    // Framing puts the window into another parent, so a parent other than the root
                    // is the sign.
                    return tree && tree->parent != conn_->root();
                },
                2000);
            // Destroyed whether framed or not, so no probe stays around to cover the windows under
            // test. At 2 seconds each, about ten probes fit into the deadline.
            xcb_destroy_window(c, probe);
            xcb_flush(c);
            if (framed)
                return true;
        }
        return false;
    }

    // Runs xcompmgr and waits until it has redirected the screen's windows.
    std::unique_ptr<Child> startCompositingManager()
    {
        auto manager = std::make_unique<Child>(QStringLiteral("xcompmgr"), QStringList{});
        if (!manager->running())
            return nullptr;
        xcb_connection_t *c = conn_->get();
        // A window of our own to ask about: viewable, out of everyone's way.
        const xcb_window_t probe = xcb_generate_id(c);
        // The value for override-redirect: the window manager leaves the probe alone, so it stays
        // a direct child of the root, where the compositing manager redirects windows.
        const uint32_t values[] = {1};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, conn_->root(), -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
        xcb_map_window(c, probe);
        xcb_flush(c);
        // Both conditions are needed, as the manager may own the selection before it has
        // redirected the windows. A window mapped in that gap would not yet have its own pixmap.
        const bool ready = QTest::qWaitFor(
            [&] { return compositingManagerOwnsScreen(*conn_) && redirected(*conn_, probe); }, 10000);
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        // When it is not ready, the local pointer still owns the process and its destructor stops
        // it.
        return ready ? std::move(manager) : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The `screen` rectangle in coveredWindow repeats this size; change both together.
        session_ = std::make_unique<XvfbSession>(XvfbSession::Options{1024, 768, true});
        QVERIFY2(session_->ok(), qPrintable(session_->error()));
        conn_ = X11Connection::open();
        QVERIFY(conn_);
        // Checked up front, since the redirection test is a Composite request.
        QVERIFY2(conn_->hasExtension("Composite"), "the X server has no Composite extension");
        // Waited for once here, so the windows the tests map later are framed and shown.
        QVERIFY2(windowManagerFrames(), "openbox frames no window");
    }
    void cleanupTestCase()
    {
        conn_.reset();
        session_.reset();
    }

    // The covered window's client area must show `overlapShows` where the
    // other window lies over it, and its own colour everywhere else; the
    // picture is the on-screen part of its frame either way.
    void coveredWindow_data()
    {
        QTest::addColumn<bool>("compositingManager");
        QTest::addColumn<QRect>("covered"); // where its client area is asked to go
        QTest::addColumn<bool>("byFrameId");
        QTest::addColumn<Rgb>("overlapShows");
        // Asked for at x 100 to 400 and y 120 to 320. The covering window is asked for 150 right
        // and 100 down, so the two share 150x100 pixels starting at 250,220.
        const QRect inside(100, 120, 300, 200);
        // From x -60, the 300 columns end at 240, so 60 of them lie off the screen.
        const QRect pastTheLeftEdge(-60, 300, 300, 200);
        QTest::newRow("no compositing manager: the covering window shows")
            << false << inside << false << coveringColour;
        QTest::newRow("no compositing manager, past the left edge")
            << false << pastTheLeftEdge << false << coveringColour;
        // With a pixmap of its own, the window keeps the pixels under the other one, so its own
        // colour is expected in the overlap too.
        QTest::newRow("xcompmgr: the window whole") << true << inside << false << coveredColour;
        QTest::newRow("xcompmgr, by its frame's id") << true << inside << true << coveredColour;
        QTest::newRow("xcompmgr, past the left edge") << true << pastTheLeftEdge << false << coveredColour;
    }
    void coveredWindow()
    {
        QFETCH(bool, compositingManager);
        QFETCH(QRect, covered);
        QFETCH(bool, byFrameId);
        QFETCH(Rgb, overlapShows);

        // Started first, so windows are born redirected and paint into their
        // own pixmaps.
        std::unique_ptr<Child> manager;
        if (compositingManager) {
            manager = startCompositingManager();
            QVERIFY2(manager, "xcompmgr did not take the screen");
        }
        // Declared before the two windows, so on leaving the test they are stopped first and the
        // manager last.
        auto stopManager = qScopeGuard([&manager] {
            if (manager)
                manager->stop();
        });
        xcb_window_t coveredId = XCB_NONE;
        xcb_window_t coveringId = XCB_NONE;
        QString why;
        const auto under = colourWindow(coveredColour, covered, coveredId, why);
        QVERIFY2(under, qPrintable(why));
        // Mapped last, so the window manager stacks it on top.
        const auto over = colourWindow(coveringColour, covered.translated(150, 100), coveringId, why);
        QVERIFY2(over, qPrintable(why));

        // Looked up once both windows are shown. The real positions are used below, because the
        // window manager need not put the windows exactly where they asked to go.
        const std::optional<Placed> target = placed(*conn_, coveredId);
        const std::optional<Placed> cover = placed(*conn_, coveringId);
        QVERIFY(target && cover);
        QVERIFY(target->frame != target->client); // framed by the window manager
        const RootRect overlap = target->clientRect.intersected(cover->clientRect);
        // Without an overlap the rows with and without a compositing manager would expect the same
        // picture.
        QVERIFY(!overlap.empty());
        const RootRect screen{0, 0, 1024, 768};
        const RootRect onScreen = target->frameRect.intersected(screen);
        // The frame must be cut by the screen edge in the rows that ask for a negative x, and in
        // no others. This catches a window manager that moves the window back into view.
        QCOMPARE(onScreen != target->frameRect, covered.x() < 0);

        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("window.png"));
        QProcess tool;
        tool.start(QDir(binDir()).filePath(QStringLiteral("orvel-capture")),
                   {QStringLiteral("-l"), QString::number(byFrameId ? target->frame : target->client),
                    QStringLiteral("-o"), QStringLiteral("-x"), out});
        QVERIFY(tool.waitForFinished(20000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

        const auto png = DecodedPng::read(out);
        QVERIFY(png);
        // The size is checked before any pixel is read, which also keeps the lookups in the loop
        // inside the picture.
        QCOMPARE(png->width, onScreen.width);
        QCOMPARE(png->height, onScreen.height);
        int checked = 0;
        // The loop runs in root coordinates, which the window rectangles use too.
        for (int y = onScreen.y; y < onScreen.y + onScreen.height; ++y) {
            for (int x = onScreen.x; x < onScreen.x + onScreen.width; ++x) {
                // The frame's own decorations are left out; what counts is the client area, whose
                // colour is known.
                if (!contains(target->clientRect, x, y))
                    continue;
                // The covering window's decorations are whatever the theme draws.
                if (contains(cover->frameRect, x, y) && !contains(cover->clientRect, x, y))
                    continue;
                const Rgb want = contains(overlap, x, y) ? overlapShows : coveredColour;
                // From root to picture coordinates: the picture starts at the visible part of the
                // frame. For a frame cut at the left edge that is root x 0, not the frame's
                // negative x.
                const Rgb got = png->at(x - onScreen.x, y - onScreen.y);
                if (!(got == want))
                    QFAIL(qPrintable(QStringLiteral("root pixel (%1,%2): got %3,%4,%5, want %6,%7,%8")
                                         .arg(x).arg(y).arg(got.r).arg(got.g).arg(got.b)
                                         .arg(want.r).arg(want.g).arg(want.b)));
                ++checked;
            }
        }
        // Proves that pixels outside the overlap were compared as well. For the first row that is
        // 60000 client pixels, less the cover's decorations, against an overlap of 15000.
        QVERIFY(checked > overlap.width * overlap.height);
    }
};

// The test process talks to X through xcb alone, so it needs no Qt GUI platform of its own.
QTEST_GUILESS_MAIN(TestCoveredWindowCapture)
#include "tst_coveredwindowcapture.moc"
