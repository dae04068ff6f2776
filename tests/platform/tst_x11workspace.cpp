// SPDX-License-Identifier: MIT
#include "X11TestMain.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11Workspace.h"

#include <QWidget>

#include <cstring>
#include <memory>

using namespace orvel;

namespace {

// A top-level window of another X client, with the process id it claims.
class ClientWindow {
public:
    explicit ClientWindow(std::optional<std::uint32_t> pid) : connection(X11Connection::open())
    {
        if (!connection)
            return;
        xcb_connection_t *conn = connection->get();
        id = xcb_generate_id(conn);
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, id, connection->root(), 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char title[] = "client";
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::strlen(title), title);
        if (pid)
            xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, connection->atom("_NET_WM_PID"), XCB_ATOM_CARDINAL,
                                32, 1, &*pid);
        xcb_map_window(conn, id);
        xcb_flush(conn);
    }

    // The top of the window manager's stacking order.
    xcb_window_t topmost() const
    {
        xcb_connection_t *conn = connection->get();
        const auto cookie = xcb_get_property(conn, 0, connection->root(),
                                             connection->atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024);
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn, cookie, nullptr));
        const int count = reply ? xcb_get_property_value_length(reply.get()) / 4 : 0;
        return count ? static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()))[count - 1] : 0;
    }

    std::unique_ptr<X11Connection> connection; // closing it destroys the window
    xcb_window_t id = 0;
};

QString describe(const std::optional<RunningApplication> &app)
{
    return app ? QStringLiteral("window 0x%1, pid %2").arg(app->window, 0, 16).arg(app->pid) : QStringLiteral("none");
}

} // namespace

// The front application under a real window manager, which decides what is
// active and publishes it.
class X11WorkspaceTest : public QObject {
    Q_OBJECT

public:
    explicit X11WorkspaceTest(const XvfbSession &) {}

private slots:
    // Right after it starts, openbox does not always focus the first window
    // it manages: wait until it has activated one before relying on it.
    void initTestCase()
    {
        X11Workspace workspace;
        for (int attempt = 0; attempt < 10; ++attempt) {
            ClientWindow probe(std::nullopt);
            if (QTest::qWaitFor([&] { return workspace.isActive(RunningApplication{probe.id, 0}); }, 2000))
                return;
        }
        QFAIL("openbox never activated a window");
    }

    void frontApplicationIsTheActiveWindow_data()
    {
        QTest::addColumn<std::optional<std::uint32_t>>("claimedPid");
        QTest::addColumn<std::int64_t>("pid");
        QTest::newRow("with its process id") << std::optional<std::uint32_t>(4242) << std::int64_t(4242);
        QTest::newRow("without a process id") << std::optional<std::uint32_t>() << std::int64_t(0);
    }
    void frontApplicationIsTheActiveWindow()
    {
        QFETCH(std::optional<std::uint32_t>, claimedPid);
        QFETCH(std::int64_t, pid);
        X11Workspace workspace;
        ClientWindow window(claimedPid); // the window manager activates new windows
        QVERIFY(window.id);
        const RunningApplication expected{window.id, pid};
        QTRY_COMPARE_WITH_TIMEOUT(describe(workspace.frontApplication()), describe(expected), 10000);
        QVERIFY(workspace.isActive(expected));
    }

    void activateBringsAnotherWindowForward()
    {
        X11Workspace workspace;
        ClientWindow other(1111);
        QVERIFY(other.id);
        const RunningApplication otherApp{other.id, 1111};
        QTRY_VERIFY_WITH_TIMEOUT(workspace.isActive(otherApp), 10000);

        // One of our own Qt windows in front of it.
        QWidget own;
        own.resize(200, 100);
        own.show();
        const RunningApplication ownApp{static_cast<std::uint32_t>(own.winId()), QCoreApplication::applicationPid()};
        QTRY_COMPARE_WITH_TIMEOUT(describe(workspace.frontApplication()), describe(ownApp), 10000);
        QVERIFY(!workspace.isActive(otherApp));
        // Qt's own activation of its new window may still be on its way to
        // the window manager, and would undo the one below.
        QTRY_VERIFY_WITH_TIMEOUT(own.isActiveWindow(), 10000);

        workspace.activate(otherApp);
        QTRY_VERIFY_WITH_TIMEOUT(workspace.isActive(otherApp), 10000);
        QVERIFY(!workspace.isActive(ownApp));
        QTRY_COMPARE_WITH_TIMEOUT(other.topmost(), other.id, 10000);

        workspace.activate(ownApp);
        QTRY_COMPARE_WITH_TIMEOUT(describe(workspace.frontApplication()), describe(ownApp), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(other.topmost(), xcb_window_t(own.winId()), 10000);
    }

    void nothingInFront()
    {
        X11Workspace workspace;
        {
            ClientWindow window(7);
            QTRY_VERIFY_WITH_TIMEOUT(workspace.frontApplication().has_value(), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(describe(workspace.frontApplication()), describe(std::nullopt), 10000);
        QVERIFY(!workspace.isActive(RunningApplication{}));

        const QByteArray saved = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        X11Workspace withoutDisplay;
        const auto front = withoutDisplay.frontApplication();
        qputenv("DISPLAY", saved);
        QCOMPARE(describe(front), describe(std::nullopt));
    }
};

int main(int argc, char **argv)
{
    return runOnVirtualDisplay<X11WorkspaceTest>(argc, argv, XvfbSession::Options{1280, 800, true});
}

#include "tst_x11workspace.moc"
