// SPDX-License-Identifier: MIT
#include "DecodedPng.h"
#include "ScreenPattern.h"
#include "StallingX11Proxy.h"
#include "XvfbSession.h"

#include "platform/x11/X11ScreenGrabber.h"

#include <QtTest>

#include <csignal>
#include <sys/shm.h>
#include <xcb/shm.h>

using orvel::RootRect;
// The data tables below have RootRect columns, and QTest stores column values through Qt's
// meta-type system, which this makes the type known to.
Q_DECLARE_METATYPE(RootRect)

namespace {

// The defaults describe a failed run. An exitCode of -1 also stands for a tool ended by a signal,
// so it passes neither a check for 0 nor one for a positive code.
struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray err;
};

// The directory comes from the environment, so one build of the test can be pointed at any build
// of the tool. initTestCase checks that the result is executable before a test relies on it.
QString toolPath()
{
    return qEnvironmentVariable("ORVEL_BIN_DIR") + QStringLiteral("/orvel-capture");
}

ToolRun runTool(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(toolPath(), args);
    ToolRun run;
    // The && skips the 20 second wait when the tool could not be started.
    run.finished = p.waitForStarted(5000) && p.waitForFinished(20000);
    // QProcess gives no meaningful exit code after a crash, so a run ended by a signal is turned
    // into -1.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.err = p.readAllStandardError();
    return run;
}

QStringList entries(const QTemporaryDir &dir)
{
    // Hidden names are listed too, so a leftover temporary file counts even if its name starts
    // with a dot. QDir sorts by name by default, which lets callers compare against a fixed list.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The System V segments that process `pid` made and that still exist.
QList<int> segmentsMadeBy(qint64 pid)
{
    QFile table(QStringLiteral("/proc/sysvipc/shm"));
    QList<int> ids;
    // An unreadable table gives the same empty list as "no segments". The caller therefore expects
    // exactly one segment while the tool runs, before it expects none.
    if (!table.open(QIODevice::ReadOnly))
        return ids;
    const QList<QByteArray> lines = table.readAll().split('\n');
    // key shmid perms size cpid lpid nattch ...
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The kernel pads the columns with runs of spaces; simplified() folds each run into one,
        // so the indexes hold. The empty piece after the last newline yields one field and is
        // dropped by the size check below.
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        // Field 4 is the creator's pid, field 1 the segment id: in a row "0 32768 600 16384 4242
        // 4242 1", pid 4242 made segment 32768.
        if (fields.size() > 6 && fields[4].toLongLong() == pid)
            ids << fields[1].toInt();
    }
    return ids;
}

} // namespace

// The capture tool as the program runs it, on a display with a window manager.
class TestCaptureTool : public QObject {
    Q_OBJECT

    std::unique_ptr<XvfbSession> session_;
    // Declared after session_, so it is destroyed first and the connection closes while its server
    // is still there.
    std::unique_ptr<orvel::X11Connection> conn_;
    xcb_window_t client_ = XCB_NONE;

    // The window test's window, framed by the window manager; made once and
    // kept, since a window going away leaves its frame behind for a while.
    bool framedClient(xcb_window_t &frame)
    {
        // Polls until the window has a viewable frame. On success `frame` is the ancestor directly
        // below the root; on false it holds whatever the last pass left there and must not be
        // used.
        xcb_connection_t *c = conn_->get();
        if (client_ == XCB_NONE)
            client_ = createPatternWindow(*conn_, 0, 0, 300, 200, 0, true);
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            // Each pass climbs again from the client, since the window manager may put the frame
            // in between two passes.
            frame = client_;
            xcb_window_t parent = XCB_NONE;
            do {
                orvel::XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr));
                if (!tree)
                    return false;
                parent = tree->parent;
                // The climb stops one step short of the root. With client, inner window, frame and
                // root in a chain, `frame` ends at the third from the bottom; for an unframed
                // client it stays the client itself.
                if (parent != conn_->root())
                    frame = parent;
            } while (parent != conn_->root());
            orvel::XcbReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frame), nullptr));
            // A frame other than the client proves it was reparented. Viewable means that the
            // frame and its ancestors are mapped, so it can be captured.
            if (frame != client_ && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    void setMonitors(bool primaryOnTheRight)
    {
        if (primaryOnTheRight) {
            // The 1280 pixel root is split into halves of 640. The asterisk makes the right one
            // primary, so region 0,0 is then root 640,0. "none" ties the monitor to no output.
            QVERIFY(session_->run("xrandr", {"--setmonitor", "left", "640/169x800/212+0+0", "none"}));
            QVERIFY(session_->run("xrandr", {"--setmonitor", "*right", "640/169x800/212+640+0", "none"}));
        } else {
            // Results are ignored here because this is clean-up, and one of the monitors may not
            // have been made.
            session_->run("xrandr", {"--delmonitor", "left"});
            session_->run("xrandr", {"--delmonitor", "right"});
        }
    }

    void verifyCapture(const QStringList &args, const RootRect &want)
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.png");
        // The path is appended to a copy, since << changes the list it is applied to.
        const ToolRun run = runTool(QStringList(args) << out);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        // A successful run must be silent, and must leave the picture as the directory's sole
        // entry, with no temporary file next to it.
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(entries(dir), QStringList{"out.png"});
        const auto png = DecodedPng::read(out);
        QVERIFY(png);
        QCOMPARE(png->width, want.width);
        QCOMPARE(png->height, want.height);
        // The picture's first pixel is compared with the pattern at the wanted root position, so a
        // capture of the right size from the wrong place fails. At 257,131 the pattern is
        // 1,131,16, while at 1,131 it is 1,131,0.
        const QString mismatch = firstMismatch(*png, want.x, want.y, rootPattern);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(toolPath()).isExecutable(), qPrintable(toolPath()));
        // The expected rectangles in the data tables rest on this 1280x800 size; change them
        // together.
        session_ = std::make_unique<XvfbSession>(XvfbSession::Options{1280, 800, true});
        QVERIFY2(session_->ok(), qPrintable(session_->error()));
        conn_ = orvel::X11Connection::open();
        QVERIFY(conn_);
        // Painted once, before the first capture: both area tests compare against this background.
        QVERIFY2(showRootPattern(*conn_), "the display is not 24-bit xRGB");
    }
    void cleanupTestCase()
    {
        // The reverse of the order in initTestCase: the connection goes before the server it talks
        // to.
        conn_.reset();
        session_.reset();
    }

    void capturesArea_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<RootRect>("want");
        QTest::newRow("no region: the whole root") << QStringList{"-x"} << RootRect{0, 0, 1280, 800};
        QTest::newRow("inside") << QStringList{"-x", "-R", "257,131,333,77"} << RootRect{257, 131, 333, 77};
        // From x -30, 100 columns reach up to 70, and from y -20, 80 rows reach up to 60; what
        // lies below 0 is cut off, leaving 70x60. This row also gives the options in the other
        // order.
        QTest::newRow("across the top-left corner, clipped")
            << QStringList{"-R", "-30,-20,100,80", "-x"} << RootRect{0, 0, 70, 60};
        // 1200 + 200 is 1400, cut at 1280 to 80 columns; 760 + 100 is 860, cut at 800 to 40 rows.
        QTest::newRow("across the bottom-right corner, clipped")
            << QStringList{"-x", "-R", "1200,760,200,100"} << RootRect{1200, 760, 80, 40};
        QTest::newRow("larger than the screen") << QStringList{"-x", "-R", "-10,-10,5000,5000"}
                                                << RootRect{0, 0, 1280, 800};
    }
    void capturesArea()
    {
        QFETCH(QStringList, args);
        QFETCH(RootRect, want);
        verifyCapture(args, want);
    }

    // -R counts from the primary monitor's top-left, not from the root's.
    void areaFollowsPrimaryMonitor_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<RootRect>("want");
        QTest::newRow("origin is the primary's corner") << QStringList{"-x", "-R", "0,0,100,80"}
                                                        << RootRect{640, 0, 100, 80};
        // -700 counted from the primary's corner at 640 is root x -60. The 100 columns run up to
        // 40, and the part left of 0 is cut away.
        QTest::newRow("negative x reaches the left monitor, clipped at the root")
            << QStringList{"-x", "-R", "-700,10,100,50"} << RootRect{0, 10, 40, 50};
        QTest::newRow("no region is still the whole root") << QStringList{"-x"} << RootRect{0, 0, 1280, 800};
    }
    void areaFollowsPrimaryMonitor()
    {
        QFETCH(QStringList, args);
        QFETCH(RootRect, want);
        setMonitors(true);
        // Set before the capture is checked, so a failing row also puts the single monitor back.
        // Otherwise the tests after it would count regions from the right half.
        auto restore = qScopeGuard([this] { setMonitors(false); });
        verifyCapture(args, want);
    }

    // The frame the window manager put around the window is part of the capture.
    void capturesWindowWithFrame_data()
    {
        QTest::addColumn<bool>("byFrameId");
        QTest::newRow("client window id") << false;
        QTest::newRow("frame window id") << true;
    }
    void capturesWindowWithFrame()
    {
        QFETCH(bool, byFrameId);
        xcb_window_t frame = XCB_NONE;
        QVERIFY2(framedClient(frame), "the window manager did not frame the window");
        QTemporaryDir dir;
        const QString out = dir.filePath("window.png");
        // Either id must lead to the same picture, so everything below is the same for both rows.
        const QString id = QString::number(byFrameId ? frame : client_);
        const ToolRun run = runTool({"-l", id, "-o", "-x", out});
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 0, run.err.constData());

        xcb_connection_t *c = conn_->get();
        // The geometry is read after the run and compared with the picture, which relies on the
        // frame staying where it was.
        orvel::XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr));
        orvel::XcbReply<xcb_translate_coordinates_reply_t> frameAt(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, frame, conn_->root(), 0, 0), nullptr));
        orvel::XcbReply<xcb_translate_coordinates_reply_t> clientAt(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client_, conn_->root(), 0, 0), nullptr));
        QVERIFY(geometry && frameAt && clientAt);
        // A window's own origin lies inside its border, so the outer corner is one border width up
        // and to the left, and the size grows by the border on both sides.
        const int border = geometry->border_width;
        const RootRect frameRect{frameAt->dst_x - border, frameAt->dst_y - border, geometry->width + 2 * border,
                                 geometry->height + 2 * border};
        QCOMPARE(frameRect.intersected({0, 0, 1280, 800}), frameRect); // wholly on screen
        QVERIFY(frameRect.width > 300 || frameRect.height > 200);       // decorated

        const auto png = DecodedPng::read(out);
        QVERIFY(png);
        QCOMPARE(png->width, frameRect.width);
        QCOMPARE(png->height, frameRect.height);
        // The decorations depend on the theme and are not compared. The client's 300x200 pixels
        // are copied into a picture of their own, which can be checked against the pattern.
        DecodedPng clientArea;
        clientArea.width = 300;
        clientArea.height = 200;
        // Where the client starts inside the picture: its root position less the frame's outer
        // corner. The client was made without a border, so its origin is its corner.
        const int dx = clientAt->dst_x - frameRect.x;
        const int dy = clientAt->dst_y - frameRect.y;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const Rgb p = png->at(dx + x, dy + y);
                // Rows go in the outer loop, so the bytes are appended row by row, three to a
                // pixel.
                clientArea.rgb.insert(clientArea.rgb.end(), {p.r, p.g, p.b});
            }
        const QString mismatch = firstMismatch(clientArea, 0, 0, windowPattern);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Whatever went wrong: a non-zero exit, one line for the user, no file.
    void failsWithoutFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("withDisplay");
        QTest::addColumn<QString>("subdirectory");
        // The root's columns are 0 to 1279, so 1280 is the first one outside.
        QTest::newRow("area wholly right of the screen") << QStringList{"-x", "-R", "1280,0,10,10"} << true << "";
        // -100 + 100 is 0: the area ends right where row 0 begins and shares no pixel with the
        // screen.
        QTest::newRow("area just above the screen") << QStringList{"-x", "-R", "0,-100,50,100"} << true << "";
        // The two % words are placeholders. The window ids exist only once the test function has
        // made the windows, and it fills them in.
        QTest::newRow("window that does not exist") << QStringList{"-x", "-l", "%gone"} << true << "";
        QTest::newRow("window not mapped") << QStringList{"-x", "-l", "%unmapped"} << true << "";
        QTest::newRow("malformed area") << QStringList{"-x", "-R", "1,2,3"} << true << "";
        QTest::newRow("no X display") << QStringList{"-x"} << false << "";
        QTest::newRow("folder that does not exist") << QStringList{"-x"} << true << "missing/";
    }
    void failsWithoutFile()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, withDisplay);
        QFETCH(QString, subdirectory);
        xcb_connection_t *c = conn_->get();
        const xcb_window_t unmapped = createPatternWindow(*conn_, 10, 10, 20, 20, 0, false);
        const xcb_window_t gone = createPatternWindow(*conn_, 10, 10, 20, 20, 0, false);
        // A window made and destroyed again gives an id of valid form that the server no longer
        // knows.
        xcb_destroy_window(c, gone);
        // xcb buffers requests. The tool is a separate client, so without the flush it could ask
        // about the window before the server has destroyed it.
        xcb_flush(c);
        auto destroy = qScopeGuard([&] {
            xcb_destroy_window(c, unmapped);
            xcb_flush(c);
        });
        args.replaceInStrings("%gone", QString::number(gone));
        args.replaceInStrings("%unmapped", QString::number(unmapped));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The variable is taken from the tool's environment alone; this process keeps its own
        // connection.
        if (!withDisplay)
            env.remove("DISPLAY");

        QTemporaryDir dir;
        const ToolRun run = runTool(args << dir.filePath(subdirectory + "out.png"), env);
        QVERIFY(run.finished);
        // Above zero, not merely non-zero: a tool that crashed is reported as -1 and must not pass
        // as an orderly failure.
        QVERIFY(run.exitCode > 0);
        // Ending in a newline and holding exactly one together mean a single complete line.
        QVERIFY2(run.err.startsWith("orvel-capture: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
                 run.err.constData());
        QCOMPARE(entries(dir), QStringList());
    }

    // A stop signal while the PNG is being written leaves neither the
    // half-written file nor a finished one.
    void stoppedMidWriteLeavesNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void stoppedMidWriteLeavesNothing()
    {
        QFETCH(int, signal);
        // The write takes a few milliseconds: the tool is paused the moment its
        // file shows up, and the run is repeated until it is caught writing.
        bool caught = false;
        for (int attempt = 0; attempt < 50 && !caught; ++attempt) {
            QTemporaryDir dir;
            QProcess p;
            p.start(toolPath(), {"-x", dir.filePath("out.png")});
            QVERIFY(p.waitForStarted(5000));
            const pid_t pid = pid_t(p.processId());
            QDeadlineTimer deadline(20000);
            QStringList seen;
            while (seen.isEmpty() && p.state() == QProcess::Running && !deadline.hasExpired())
                seen = entries(dir);
            ::kill(pid, SIGSTOP);
            // Looked up again after the pause, because the tool may have finished the file between
            // the listing that ended the loop and the stop.
            seen = entries(dir);
            // The dot after "out.png" matters: it matches a temporary name such as "out.png.abc"
            // but not the finished "out.png".
            caught = seen.size() == 1 && seen.first().startsWith("out.png.");
            ::kill(pid, signal);
            ::kill(pid, SIGCONT);
            // The signal was sent while the tool was paused and stays pending until SIGCONT, so
            // the tool gets no chance to finish the file first. A missed attempt is also waited
            // for before the next one starts.
            QVERIFY(p.waitForFinished(10000));
            if (!caught)
                continue;
            // QProcess reports an end by signal as CrashExit, so a tool that cleans up and then
            // calls exit() would fail here.
            QCOMPARE(p.exitStatus(), QProcess::CrashExit); // ended by the signal, as asked
            QCOMPARE(entries(dir), QStringList());
        }
        // Without this, fifty missed attempts would pass with nothing checked.
        QVERIFY2(caught, "the tool was never caught writing");
    }

    // The tool's shared-memory segment is marked for removal before the tool
    // first waits on the server: killed while it waits, it leaves none behind.
    void killedDuringTheShmAttachLeavesNoSegment()
    {
        // The server assigns extension opcodes at run time, so the proxy must be told the number
        // this server uses.
        const xcb_query_extension_reply_t *shm = xcb_get_extension_data(conn_->get(), &xcb_shm_id);
        if (!shm || !shm->present)
            QSKIP("the server has no MIT-SHM");
        StallingX11Proxy proxy(session_->display(), shm->major_opcode, XCB_SHM_ATTACH);
        QVERIFY(proxy.ok());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", proxy.display());
        QTemporaryDir dir;
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(toolPath(), {"-x", "-R", "0,0,64,64", dir.filePath("out.png")});
        QVERIFY(p.waitForStarted(5000));
        // Kept now, because processId() gives 0 once the process has ended, and the segments are
        // looked up by this pid afterwards.
        const qint64 pid = p.processId();
        auto stop = qScopeGuard([&p, pid] {
            p.kill();
            p.waitForFinished(5000);
            // Whatever this run left, the next ones must not inherit.
            for (int id : segmentsMadeBy(pid))
                shmctl(id, IPC_RMID, nullptr);
        });
        QVERIFY2(QTest::qWaitFor([&proxy] { return proxy.stalled(); }, 20000), "the tool never asked to attach");
        // Needed for the last check to mean something: a tool that made no segment would pass it
        // too.
        QCOMPARE(segmentsMadeBy(pid).size(), 1); // it waits with its segment made
        // kill() sends SIGKILL, which the tool cannot handle, so no clean-up code of its own runs.
        // A segment already marked for removal goes when its last user detaches, which the end of
        // the process brings about.
        p.kill();
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(segmentsMadeBy(pid), QList<int>());
    }

    // Without -x a player is started and left running; with -x none is.
    void shutterSound()
    {
        QTemporaryDir fakeBin;
        const QString log = fakeBin.filePath("played.log");
        QFile player(fakeBin.filePath("canberra-gtk-play"));
        QVERIFY(player.open(QIODevice::WriteOnly));
        player.write("#!/bin/sh\necho \"$ORVEL_TEST_MARK $$ $*\" >> \"$ORVEL_TEST_LOG\"\nexec sleep 30\n");
        // Closed before the tool runs: this writes out the buffer, and Linux refuses to execute a
        // file that is open for writing.
        player.close();
        player.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // First in PATH, so the script is found before an installed player of the same name.
        env.insert("PATH", fakeBin.path() + ':' + env.value("PATH"));
        env.insert("ORVEL_TEST_LOG", log);
        QTemporaryDir dir;
        env.insert("ORVEL_TEST_MARK", "quiet");
        // The quiet run goes first, so a player it wrongly started has at least the length of the
        // loud run to show up in the log.
        QCOMPARE(runTool({"-x", "-R", "0,0,10,10", dir.filePath("quiet.png")}, env).exitCode, 0);
        env.insert("ORVEL_TEST_MARK", "loud");
        // A player that never returns would hold this run until it times out.
        QCOMPARE(runTool({"-R", "0,0,10,10", dir.filePath("loud.png")}, env).exitCode, 0);

        const auto readLog = [&log] {
            QFile f(log);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // The players log their own pid; stop each one that started.
        auto stopPlayers = qScopeGuard([&readLog] {
            for (const QByteArray &line : readLog().trimmed().split('\n')) {
                const QList<QByteArray> fields = line.split(' ');
                // The log line "loud 4242 -i" gives pid 4242. An empty log gives one line with a
                // single field, which is skipped; the test for above 0 matters because kill() with
                // pid 0 signals the caller's whole process group.
                if (fields.size() > 1 && fields[1].toInt() > 0)
                    ::kill(fields[1].toInt(), SIGTERM);
            }
        });
        // The player runs on its own and may write its line after the tool has exited, hence the
        // wait.
        QTRY_VERIFY_WITH_TIMEOUT(readLog().contains("loud"), 10000);
        const QByteArray played = readLog();
        QVERIFY2(!played.contains("quiet"), played.constData());
        QVERIFY2(played.contains("-i camera-shutter"), played.constData());
        // The log lives in the other directory, so just the two pictures are expected here, in
        // name order.
        QCOMPARE(entries(dir), (QStringList{"loud.png", "quiet.png"}));
    }
};

// Guiless, so the test process needs no display of its own before initTestCase starts one.
QTEST_GUILESS_MAIN(TestCaptureTool)
#include "tst_capturetool.moc"
