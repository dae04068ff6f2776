// SPDX-License-Identifier: MIT
#include "ProbeWindow.h"
#include "WindowListReading.h"
#include "X11TestMain.h"
#include "XvfbSession.h"

#include "overlay/WindowCandidates.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cstdio>

using namespace orvel;

namespace {

// A missing list becomes an empty one, so the callers see a window that is not there and a
// retrying check can simply look again.
std::vector<WindowDescription> onScreen()
{
    return platform().windowList().onScreenWindows().value_or(std::vector<WindowDescription>{});
}

// What the user sees of a window: the child of the root that holds it (the
// window manager's frame), border included, measured on its own.
QRectF outerFrameOf(xcb_window_t window)
{
    auto connection = X11Connection::open();
    xcb_connection_t *c = connection->get();
    // Climbs from the client window until the parent is the root. With client, frame and root it
    // stops at the frame; a window without a frame is its own result.
    xcb_window_t top = window;
    for (;;) {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        // There is no reply if the window has gone meanwhile. The empty rectangle then fails the
        // caller's comparison.
        if (!tree)
            return {};
        if (tree->parent == tree->root)
            break;
        top = tree->parent;
    }
    XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
    if (!g)
        return {};
    // The window is a child of the root, so its position is already the one on the screen. X gives
    // the size without the border, which is why the border is added twice.
    return QRectF(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

// The size of the program's own area without the frame, or an invalid size if the window is gone.
QSize clientSizeOf(xcb_window_t window)
{
    auto connection = X11Connection::open();
    xcb_connection_t *c = connection->get();
    XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return g ? QSize(g->width, g->height) : QSize();
}

} // namespace

// Real windows under a real window manager: another program's window,
// windows of another X client claiming another process, and our own.
class ManagedWindowListTest : public QObject {
    Q_OBJECT
    XvfbSession &x;
    static constexpr std::uint32_t otherPid = 1;

    // Set up once in initTestCase() and shared by all tests. The windows must stay open until the
    // last one, since each probe's window goes when the probe does.
    std::unique_ptr<QProcess> target;
    QByteArray targetOutput;
    xcb_window_t targetWindow = 0;
    std::unique_ptr<ProbeWindow> other, tiny, dock, minimized, elsewhere;
    std::unique_ptr<QWidget> own;

    // The window manager may restack the windows a little after the tool returns, so the callers
    // retry their comparison.
    bool activate(xcb_window_t window)
    {
        return x.run(QStringLiteral("xdotool"), {"windowactivate", "--sync", QString::number(window)});
    }

public:
    explicit ManagedWindowListTest(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        target = std::make_unique<QProcess>();
        // A separate program with a process number of its own, unlike the probes, which only claim
        // one.
        target->start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel-paste-target")),
                      {"100", "120", "400", "300"});
        QVERIFY(target->waitForStarted());
        // The line may come in pieces, so the output is gathered until its end is there. Parsing
        // earlier could cut the window number short.
        QTRY_VERIFY_WITH_TIMEOUT((targetOutput += target->readAllStandardOutput()).contains('\n'), 20000);
        const int at = targetOutput.indexOf("ready 0x");
        QVERIFY2(at >= 0, targetOutput.constData());
        // The 8 is the length of "ready 0x". In "ready 0x1a" with a line end at 10, the digits
        // start at 8 and are 10 - 0 - 8 = 2 long, which gives 0x1a.
        targetWindow = targetOutput.mid(at + 8, targetOutput.indexOf('\n', at) - at - 8).toUInt(nullptr, 16);

        other = std::make_unique<ProbeWindow>(ProbeWindow::Options{.x = 600, .y = 150, .width = 300, .height = 200,
                                                                   .pid = otherPid});
        // At 20 by 20 it is under the 40 the filter asks for, and nothing else speaks against it.
        tiny = std::make_unique<ProbeWindow>(ProbeWindow::Options{.x = 50, .y = 600, .width = 20, .height = 20,
                                                                  .pid = otherPid});
        // Lies along the bottom edge of the 800-pixel screen, 750 + 50, and is large enough, so
        // that only its type can keep it out.
        dock = std::make_unique<ProbeWindow>(ProbeWindow::Options{.x = 0, .y = 750, .width = 1280, .height = 50,
                                                                  .pid = otherPid,
                                                                  .type = "_NET_WM_WINDOW_TYPE_DOCK"});
        // This window and the next are ordinary and large enough. They drop out only through what
        // is done to them at the end of this method.
        minimized = std::make_unique<ProbeWindow>(ProbeWindow::Options{.x = 700, .y = 400, .width = 300,
                                                                       .height = 200, .pid = otherPid});
        elsewhere = std::make_unique<ProbeWindow>(ProbeWindow::Options{.x = 700, .y = 450, .width = 300,
                                                                       .height = 200, .pid = otherPid});
        // The one window that carries this process's own number. Its size and type would let it
        // through.
        own = std::make_unique<QWidget>();
        own->setGeometry(300, 300, 300, 200);
        own->show();
        QVERIFY(QTest::qWaitForWindowExposed(own.get()));

        // Everything is managed (listed by the window manager) before the tests look.
        const QList<xcb_window_t> all{targetWindow, other->id, tiny->id, dock->id, minimized->id, elsewhere->id,
                                      xcb_window_t(own->winId())};
        // The macro evaluates the whole expression again at each try, so the capture reads a new
        // list every time and checks all the windows against that same one.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(all.begin(), all.end(),
                                             [list = onScreen()](xcb_window_t w) { return entryFor(list, w).has_value(); }),
                                 20000);
        // Only done after the wait above: a minimized window leaves the list, and the wait for all
        // of them could then never succeed.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"windowminimize", "--sync", QString::number(minimized->id)}));
        // Desktops are counted from 0, so this is the second one.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"set_desktop_for_window", QString::number(elsewhere->id), "1"}));
    }

    void cleanupTestCase()
    {
        // The pointer is still null if the set-up failed before the program was made.
        if (target) {
            target->terminate();
            target->waitForFinished(5000);
        }
    }

    // Only the other programs' ordinary, visible, big-enough windows, the
    // front-most first, following the window manager as windows are raised.
    void otherProgramsWindowsFrontToBack()
    {
        QVERIFY(activate(other->id));
        // The comparison is with the whole list, so it also fails if the tiny, docked, minimized,
        // moved or own window turns up.
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(listWindowCandidates()), (QList<uint>{other->id, targetWindow}), 10000);
        QVERIFY(activate(targetWindow));
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(listWindowCandidates()), (QList<uint>{targetWindow, other->id}), 10000);
        // Going back to the first order shows that the list follows each change.
        QVERIFY(activate(other->id));
        QTRY_COMPARE_WITH_TIMEOUT(idsOf(listWindowCandidates()), (QList<uint>{other->id, targetWindow}), 10000);
    }

    void boundsAreTheWholeFrame()
    {
        for (xcb_window_t window : {targetWindow, other->id}) {
            // Read again for each window, so that the frame and the list are measured close
            // together.
            const std::vector<ScreenWindow> list = listWindowCandidates();
            const auto it = std::find_if(list.begin(), list.end(), [&](const ScreenWindow &w) { return w.id == window; });
            QVERIFY(it != list.end());
            // The expected frame is worked out here by walking the window tree, not taken from the
            // list under test.
            QCOMPARE(it->cgBounds, outerFrameOf(window));
            // The decorations make the frame taller than the client alone.
            QVERIFY2(it->cgBounds.height() > clientSizeOf(window).height(), "the title bar is included");
        }
    }

    void whatIsListedButNoCandidate()
    {
        // The raw list is looked at first. Only a window that is in it can show that the filter,
        // and not the list, left it out.
        const std::vector<WindowDescription> entries = onScreen();
        const std::optional<WindowDescription> ownEntry = entryFor(entries, xcb_window_t(own->winId()));
        QVERIFY(ownEntry);
        QCOMPARE(ownEntry->ownerPid, std::optional<qint64>(::getpid()));
        const std::optional<WindowDescription> tinyEntry = entryFor(entries, tiny->id);
        QVERIFY(tinyEntry);
        // Too narrow for the filter's 40, even with whatever frame the window manager added.
        QVERIFY(tinyEntry->bounds.width() < 40);
        const std::optional<WindowDescription> dockEntry = entryFor(entries, dock->id);
        QVERIFY(dockEntry);
        QCOMPARE(dockEntry->layer, 20);
        QVERIFY2(!entryFor(entries, minimized->id), "a minimized window is not on screen");
        QVERIFY2(!entryFor(entries, elsewhere->id), "a window on another desktop is not on screen");

        const QList<uint> candidates = idsOf(listWindowCandidates());
        // Each is dropped for a reason of its own: the process number, the size and the layer.
        for (xcb_window_t w : {xcb_window_t(own->winId()), tiny->id, dock->id})
            QVERIFY(!candidates.contains(w));
    }

    // The application's class names the owner; the pointer, reported from
    // the bottom of the 800-pixel screen, picks the window under it.
    void namesAndPicking()
    {
        const std::vector<ScreenWindow> list = listWindowCandidates();
        // Looked up by window number, so this test does not depend on the stacking that the
        // earlier ones left.
        QHash<uint, QString> names;
        for (const ScreenWindow &w : list)
            names.insert(w.id, w.ownerName);
        QCOMPARE(names.value(other->id), QStringLiteral("Probe"));
        QCOMPARE(names.value(targetWindow), QStringLiteral("orvel-paste-target"));

        const QRectF frame = outerFrameOf(other->id);
        // The list counts y from the top and the pointer from the bottom, so y is subtracted from
        // the screen's height. The centre is the same distance from every edge and well inside the
        // frame.
        const std::optional<ScreenWindow> hit = windowCandidate(QPointF(frame.center().x(), 800 - frame.center().y()), list);
        QVERIFY(hit);
        QCOMPARE(hit->id, other->id);
        // The bottom edge no longer belongs to the window. The other candidate lies further left,
        // between about x = 100 and 500, so nothing is hit at all.
        QVERIFY(!windowCandidate(QPointF(frame.center().x(), 800 - frame.bottom()), list));
    }
};

int main(int argc, char **argv)
{
    // The height of 800 is also written into namesAndPicking() and into the dock's position, so
    // the three must be changed together.
    return runOnVirtualDisplay<ManagedWindowListTest>(argc, argv, XvfbSession::Options{1280, 800, true});
}

#include "tst_x11windowlist_wm.moc"
