// SPDX-License-Identifier: MIT
#include "StuckCaptureTool.h"
#include "XvfbSession.h"

#include "capture/CaptureError.h"
#include "capture/ScreenCapture.h"
#include "core/Settings.h"
#include "platform/x11/X11Connection.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <thread>

using namespace orvel;

namespace {

// Runs captures against a virtual X server of 640×480, partly by calling captureScreen() in this
// process and partly by starting the orvel command as a child. initTestCase() starts the server
// and points HOME and XDG_CONFIG_HOME at a temporary folder, and children inherit both unless a
// test hands them its own copy of the environment. The stored files, the exit status and both
// output streams are then compared with what a user should find. Table-driven tests take their
// rows from the method of the same name ending in _data.
QString binDir() { return qEnvironmentVariable("ORVEL_BIN_DIR"); }
QString tool() { return QDir(binDir()).filePath(QStringLiteral("orvel-capture")); }

} // namespace

// The pipeline against a real X server and the real capture tool.
class CaptureX11Test : public QObject {
    Q_OBJECT
    std::unique_ptr<XvfbSession> x;
    // Plays the user's home folder: configuration and stored captures land under it. Its
    // destructor deletes everything, so paths returned by captures are good only while the test
    // object lives.
    QTemporaryDir home;

    // The default configuration folder gets no user-dirs.dirs here, so captures go to Pictures
    // under HOME.
    QString pictures() const { return home.filePath(QStringLiteral("Pictures/Orvel")); }

private slots:
    // Qt Test runs this once before the other slots and skips them all if it fails. The
    // environment is set before registerDefaultSettings() and the first capture, so neither can
    // see the real user's folders.
    void initTestCase()
    {
        // The tests below work out their clipping and sizes from 640 and 480, so a change here
        // changes their expected numbers too.
        x = std::make_unique<XvfbSession>(XvfbSession::Options{640, 480, false});
        QVERIFY2(x->ok(), qPrintable(x->error()));
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        registerDefaultSettings();
    }

    // Ends the session as soon as the last test is over; destroying the member later then finds an
    // empty pointer.
    void cleanupTestCase() { x.reset(); }

    void fullScreenAndRectangle()
    {
        const CaptureResult full = captureScreen(CaptureTarget::fullScreen(), tool());
        QCOMPARE(full.width, 640);
        QCOMPARE(full.height, 480);
        QVERIFY(!full.wasResized);
        QVERIFY(full.fileURL.toLocalFile().startsWith(pictures()));
        QCOMPARE(QImage(full.fileURL.toLocalFile()).size(), QSize(640, 480));

        // The rectangle runs from x = 600 to 700 but the screen ends at 640, which leaves 640 -
        // 600 = 40 columns. From y = 10 to 60 it is wholly inside, so the height stays 50.
        const CaptureResult part = captureScreen(CaptureTarget::rect(QRectF(600, 10, 100, 50)), tool());
        QCOMPARE(part.width, 40); // clipped at the right edge
        QCOMPARE(part.height, 50);

        try {
            // x = 700 lies beyond the last column, 639, so clipping leaves nothing. The next line
            // is reached only if no exception was thrown.
            captureScreen(CaptureTarget::rect(QRectF(700, 0, 100, 100)), tool());
            QFAIL("a rectangle off the screen must fail");
        } catch (const CaptureError &e) {
            QCOMPARE(e.kind(), CaptureError::Kind::emptyRegion);
        }
    }

    void window()
    {
        // The server destroys a client's windows when its connection closes, so this one has to
        // stay open until the first capture is done.
        auto conn = X11Connection::open();
        QVERIFY(conn);
        const xcb_window_t w = xcb_generate_id(conn->get());
        // Used as the background pixel: the server itself fills the mapped window with white, so
        // the test needs no drawing of its own.
        const uint32_t values[] = {conn->screen()->white_pixel};
        // The border width is 0, so the capture should measure exactly the 200×100 given here.
        xcb_create_window(conn->get(), XCB_COPY_FROM_PARENT, w, conn->root(), 50, 60, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, conn->screen()->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(conn->get(), w);
        xcb_flush(conn->get());
        // The reply's content is ignored; waiting for it is the point. The server handles one
        // connection's requests in order, so once it answers, the window exists and is mapped.
        // xcb_flush() alone only sends the requests, and the tool, being another client, could
        // then ask for the window too early.
        XcbReply<xcb_get_geometry_reply_t>(xcb_get_geometry_reply(conn->get(), xcb_get_geometry(conn->get(), w), nullptr));

        const CaptureResult r = captureScreen(CaptureTarget::window(w), tool());
        QCOMPARE(r.width, 200);
        QCOMPARE(r.height, 100);
        const QImage image(r.fileURL.toLocalFile());
        // (100, 50) is the middle of the window. JPEG is lossy, so near-white is accepted instead
        // of exactly 255.
        QVERIFY(qGray(image.pixel(100, 50)) > 245); // the window's white, not the root's weave

        xcb_destroy_window(conn->get(), w);
        xcb_flush(conn->get());
        try {
            captureScreen(CaptureTarget::window(w), tool());
            QFAIL("a window that is gone must fail");
        } catch (const CaptureError &e) {
            QCOMPARE(e.kind(), CaptureError::Kind::captureFailed);
            // A non-zero status comes from the tool, which ran and failed.
            QVERIFY(e.status() != 0);
        }
    }

    // Captures stored within the same second must not take each other's file name. Ten threads
    // each store one, and both the folder and the returned paths have to show ten different files.
    void tenCapturesInOneSecondLeaveTenFiles()
    {
        // A separate folder starts empty, so captures stored by the other tests do not enter the
        // count.
        const QString dir = home.filePath(QStringLiteral("burst"));
        QDir().mkpath(dir + QStringLiteral("/Orvel"));
        // Set before the threads start and put back after they are joined, because changing the
        // environment while another thread reads it is not thread-safe.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("burst-config")).toLocal8Bit());
        QDir().mkpath(home.filePath(QStringLiteral("burst-config")));
        QFile dirs(home.filePath(QStringLiteral("burst-config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        // $HOME is written literally and expanded by the reader of the file. With HOME at the
        // temporary home this gives its burst folder, and captures go to Orvel below that.
        dirs.write("XDG_PICTURES_DIR=\"$HOME/burst\"\n");
        dirs.close();

        // Ten workers at once, as ten shortcut presses would start them.
        std::vector<std::thread> workers;
        // Sized before the threads start: each worker writes only its own element, so no lock is
        // needed and the vector does not reallocate under them.
        std::vector<QString> paths(10);
        for (int i = 0; i < 10; ++i)
            workers.emplace_back([&paths, i] {
                // An exception leaving a thread's function would end the whole program. A worker
                // that fails leaves its path empty, and its file is missing from the count below.
                try {
                    // The offsets reach x = 90, so the rightmost rectangle ends at 90 + 64 = 154,
                    // well inside the screen, and none is clipped.
                    paths[std::size_t(i)] =
                        captureScreen(CaptureTarget::rect(QRectF(i * 10, 0, 64, 48)), tool()).fileURL.toLocalFile();
                } catch (const std::exception &) {
                }
            });
        // Joining makes the workers' writes to paths visible here, and destroying a thread that
        // was not joined would terminate the program.
        for (auto &t : workers)
            t.join();
        const QStringList files = QDir(dir + QStringLiteral("/Orvel")).entryList(QDir::Files);
        QCOMPARE(files.size(), 10);
        // The set drops duplicates, so ten entries mean that no two calls returned the same path.
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 10);
        // An unreadable file loads as a null image of size 0×0, so this also catches a file that
        // was damaged or cut short.
        for (const QString &f : files)
            QCOMPARE(QImage(dir + QStringLiteral("/Orvel/") + f).size(), QSize(64, 48));
        // commandLine() lets its child inherit this variable and expects files under pictures(),
        // so the burst folder must not stay selected.
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    }

    // What a new user runs first: the command prints the stored JPEG's path.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        // In these rows 0 is a stored capture, 1 a capture that failed and 2 an argument that was
        // refused.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // stdout for success, stderr otherwise
        QTest::newRow("full screen") << QStringList{"capture", "--full-screen"} << 0 << QStringLiteral("640×480 · ");
        QTest::newRow("rectangle") << QStringList{"capture", "--rect", "10,10,30,20"} << 0 << QStringLiteral("30×20 · ");
        QTest::newRow("off screen") << QStringList{"capture", "--rect", "5000,5000,10,10"} << 1
                                    << QStringLiteral("The area is not on any screen.");
        QTest::newRow("bad window id") << QStringList{"capture", "--window", "banana"} << 2
                                       << QStringLiteral("--window wants");
        // Common text-to-number conversions accept "nan" and "inf" as valid, so both need a
        // refusal of their own, made while the arguments are read.
        QTest::newRow("not a number") << QStringList{"capture", "--rect", "0,0,nan,nan"} << 2
                                      << QStringLiteral("--rect wants");
        QTest::newRow("infinite") << QStringList{"capture", "--rect", "0,0,inf,10"} << 2 << QStringLiteral("--rect wants");
        // The tool names the window it was given: 17, not octal 15.
        QTest::newRow("leading zero is decimal") << QStringList{"capture", "--window", "017"} << 1
                                                 << QStringLiteral("window 0x11 ");
        // No window is expected under this id. The error repeats the id as it was parsed, which is
        // how the row shows that 0x1F was read as 31.
        QTest::newRow("hexadecimal") << QStringList{"capture", "--window", "0x1F"} << 1 << QStringLiteral("window 0x1f ");
        QTest::newRow("octal digits") << QStringList{"capture", "--window", "0o17"} << 2 << QStringLiteral("--window wants");
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess p;
        p.start(QDir(binDir()).filePath(QStringLiteral("orvel")), args);
        // Also false when the program could not be started at all.
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), status);
        if (status != 0) {
            QVERIFY2(err.contains(output), qPrintable(err));
            // A script that reads the path from stdout must get nothing after a failure.
            QVERIFY(out.isEmpty());
            return;
        }
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The first line is the path, the second the dimensions followed by the file size, as in
        // "30×20 · … KB".
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(pictures() + QStringLiteral("/orvel-")), qPrintable(lines[0]));
        QVERIFY(!QImage(lines[0], "JPEG").isNull());
        QVERIFY2(lines[1].startsWith(output) && lines[1].endsWith(QStringLiteral(" KB")), qPrintable(lines[1]));
    }

    // A failed capture names its real cause, in the user's language.
    void failuresNameTheirCause_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("cause"); // window, display, folder
        QTest::addColumn<QString>("says");
        // Text that would point at the wrong cause; empty where the row forbids nothing.
        QTest::addColumn<QString>("neverSays");
        const QString checkDisplayEn = QStringLiteral("Check access to the X11 display.");
        const QString checkDisplayFr = QStringLiteral("Vérifiez l'accès à l'affichage X11.");
        QTest::newRow("no such window") << "en" << "window"
                                        << "orvel-capture produced nothing: there is no window 0x11" << checkDisplayEn;
        // Only the frame is translated; the tool's own words after the colon stay as the tool
        // wrote them.
        QTest::newRow("no such window, French") << "fr" << "window"
                                                << "orvel-capture n'a rien produit : there is no window 0x11" << checkDisplayFr;
        QTest::newRow("no display") << "en" << "display" << checkDisplayEn << QString();
        QTest::newRow("no display, French") << "fr" << "display" << checkDisplayFr << QString();
        // %1 is filled in by the test, since the temporary home does not exist yet when the rows
        // are built.
        QTest::newRow("captures folder impossible") << "en" << "folder" << "Cannot save the capture in %1/blocker/Orvel: "
                                                    << "Encoding failed.";
        QTest::newRow("captures folder impossible, French")
            << "fr" << "folder" << "Impossible d'enregistrer la capture dans %1/blocker/Orvel : " << "Échec de l'encodage.";
    }

    void failuresNameTheirCause()
    {
        QFETCH(QString, language);
        QFETCH(QString, cause);
        QFETCH(QString, says);
        QFETCH(QString, neverSays);
        QTemporaryDir otherHome;
        // A copy: the changes below reach only the child, and this process keeps its own language,
        // display and home.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANGUAGE"), language);
        // A valid area for the folder case, so the capture itself can succeed and the failure
        // comes from storing it.
        QStringList args{"capture", "--rect", "0,0,20,20"};
        if (cause == QLatin1String("window")) {
            args = QStringList{"capture", "--window", "017"};
        } else if (cause == QLatin1String("display")) {
            args = QStringList{"capture", "--full-screen"};
            env.remove(QStringLiteral("DISPLAY"));
        } else {
            // The Pictures folder is a plain file: no folder can be made under it.
            QFile blocker(otherHome.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            QDir().mkpath(otherHome.filePath(QStringLiteral(".config")));
            QFile dirs(otherHome.filePath(QStringLiteral(".config/user-dirs.dirs")));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write("XDG_PICTURES_DIR=\"$HOME/blocker\"\n");
            dirs.close();
            // HOME and XDG_CONFIG_HOME move together: the second leads to user-dirs.dirs, and the
            // $HOME inside that file is expanded with the first.
            env.insert(QStringLiteral("HOME"), otherHome.path());
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), otherHome.filePath(QStringLiteral(".config")));
            says = says.arg(otherHome.path());
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QDir(binDir()).filePath(QStringLiteral("orvel")), args);
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 1);
        QVERIFY2(err.contains(says), qPrintable(err));
        if (!neverSays.isEmpty())
            QVERIFY2(!err.contains(neverSays), qPrintable(err));
    }

    // Defined below the class, but declared among its private slots, which is where moc finds them
    // for Qt Test.
    void stopSignalsLeaveNothing_data();
    void stopSignalsLeaveNothing();
    void laterStopsAnnounceWhatIsStored_data();
    void laterStopsAnnounceWhatIsStored();
    void staleFoldersAreSwept();
};

// A stop signal to `orvel capture` while its tool runs: the tool is stopped,
// the raw file and its folder are gone, and the command ends with the
// signal's usual status.
void CaptureX11Test::stopSignalsLeaveNothing_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Replaces the tool with one that does not finish, and takes the pid it writes as proof that it is
// running. The signal is then sent, and the exit status, the temporary folder and the tool's
// process are checked.
void CaptureX11Test::stopSignalsLeaveNothing()
{
    QFETCH(int, signal);
    // Only the command writes here. The script and the pid file live in the other folder, so this
    // one can be compared with an empty list.
    QTemporaryDir temp;
    QTemporaryDir work;
    const QString tool = work.filePath(QStringLiteral("stuck-tool"));
    QVERIFY(writeStuckCaptureTool(tool));
    const QString pidFile = work.filePath(QStringLiteral("tool.pid"));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("ORVEL_CAPTURE_TOOL"), tool);
    env.insert(QStringLiteral("ORVEL_TEST_PID"), pidFile);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(binDir()).filePath(QStringLiteral("orvel")), {"capture", "--full-screen"});
    QVERIFY(p.waitForStarted());
    // A failed check returns from the function early; the guard still ends the command then. After
    // a normal end it has nothing to kill.
    auto stopAll = qScopeGuard([&p] {
        p.kill();
        p.waitForFinished(5000);
    });
    // Waits for content, because the file can exist before the pid is in it. A new QFileInfo on
    // each poll avoids a cached size.
    QVERIFY2(QTest::qWaitFor([&] { return QFileInfo(pidFile).size() > 0; }, 20000), "the tool did not start");
    QFile pf(pidFile);
    QVERIFY(pf.open(QIODevice::ReadOnly));
    const int toolPid = pf.readAll().trimmed().toInt();
    QVERIFY(toolPid > 0);
    // The capture's folder has to be there now, or finding nothing after the stop would prove
    // nothing.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);

    // Goes to the command's process alone, so the tool ends only if the command sees to it.
    QVERIFY(::kill(pid_t(p.processId()), signal) == 0);
    QVERIFY(p.waitForFinished(15000));
    // The command catches the signal and exits by itself with 128 plus its number, such as 128 +
    // 15 = 143 for SIGTERM; dying from the signal would be reported as CrashExit.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 128 + signal);
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    // Signal 0 delivers nothing and only tests whether the process exists. A finished process that
    // was not reaped would still be found, so ESRCH means it is wholly gone.
    QVERIFY2(::kill(toolPid, 0) != 0 && errno == ESRCH, "the tool was stopped");
}

// A stop once the tool is done: the command still ends with the signal's
// status, and either nothing is left, or the JPEG stored is told on stdout as
// a capture's outcome is. Never a stored file nobody heard of. The stand-in
// tool writes its picture and has the command stopped just after it exits; a
// large picture puts the stop in the middle of the encoding.
void CaptureX11Test::laterStopsAnnounceWhatIsStored_data()
{
    QTest::addColumn<QString>("size");
    QTest::newRow("as the tool ends") << "64x48";
    QTest::newRow("while encoding") << "6000x4000";
}

// Either outcome is accepted because it depends on timing; what is checked is that the stored
// files and stdout agree.
void CaptureX11Test::laterStopsAnnounceWhatIsStored()
{
    QFETCH(QString, size);
    QTemporaryDir temp;
    QTemporaryDir work;
    const QString tool = work.filePath(QStringLiteral("stopping-tool"));
    QFile script(tool);
    // In the script, "for last" walks the arguments and leaves the final one, the picture's path,
    // in $last. The watcher's kill -0 succeeds until the tool has been reaped by its parent, so
    // the stop is sent only after the command has noticed the exit.
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The stop comes from a watcher left behind, once the tool has exited:
    // the command then has the picture and is reading it.
    script.write(QStringLiteral("#!/bin/sh\nfor last; do :; done\n"
                                "convert -size %1 xc:gray +noise Random \"png:$last\"\n"
                                "command=$PPID; tool=$$\n"
                                "(while kill -0 $tool 2>/dev/null; do sleep 0.01; done; kill -TERM $command) &\n"
                                "exit 0\n")
                     .arg(size)
                     .toUtf8());
    // Closing flushes the script, and Linux refuses to execute a file that is still open for
    // writing.
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    // Hides the member of the same name, so the listing below holds only what this run stored.
    const QString home = work.filePath(QStringLiteral("home"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("ORVEL_CAPTURE_TOOL"), tool);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(binDir()).filePath(QStringLiteral("orvel")), {"capture", "--full-screen"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    const QString said = QString::fromUtf8(p.readAllStandardOutput());
    const QDir captures(home + QStringLiteral("/Pictures/Orvel"));
    const QStringList stored = captures.entryList({QStringLiteral("*.jpg")}, QDir::Files);
    // A small picture may be stored and told before the stop arrives.
    QVERIFY2(p.exitCode() == 128 + SIGTERM || (p.exitCode() == 0 && !stored.isEmpty()),
             qPrintable(QString::number(p.exitCode())));
    if (stored.isEmpty())
        QCOMPARE(said, QString());
    else {
        QCOMPARE(stored.size(), 1);
        // Section 0 is the text before the first newline, the line that holds the path.
        QCOMPARE(said.section(QLatin1Char('\n'), 0, 0), captures.filePath(stored.first()));
    }
    qInfo("%s: %s", QTest::currentDataTag(), stored.isEmpty() ? "nothing left" : "the JPEG was stored and told");
}

// Folders of captures whose process ended without cleaning up (killed, a
// crash) go at the next start; a running capture's folder stays.
void CaptureX11Test::staleFoldersAreSwept()
{
    QTemporaryDir temp;
    // A process that has surely ended (the shell's child, reaped) and one that runs.
    QProcess probe;
    // The single quotes leave $$ to the inner shell, which prints its own pid.
    probe.start(QStringLiteral("sh"), {"-c", "sh -c 'echo $$'"});
    QVERIFY(probe.waitForFinished());
    const QString deadPid = QString::fromLatin1(probe.readAllStandardOutput().trimmed());
    QProcess runner;
    // exec replaces the shell with sleep under the same pid, so the pid printed stays alive for up
    // to 30 s and killing it leaves no child behind.
    runner.start(QStringLiteral("sh"), {"-c", "echo $$; exec sleep 30"});
    auto stop = qScopeGuard([&runner] {
        runner.kill();
        runner.waitForFinished();
    });
    QVERIFY(runner.waitForReadyRead());
    const QString livePid = QString::fromLatin1(runner.readAllStandardOutput().trimmed());
    // The folder name carries the pid of the process that made it, and the sweep has to go by
    // that.
    const QString dead = temp.filePath(QStringLiteral("orvel-capture-%1-AbC123").arg(deadPid));
    const QString live = temp.filePath(QStringLiteral("orvel-capture-%1-XyZ789").arg(livePid));
    // Shares the prefix but has no pid in its name, so it must be left alone.
    const QString unrelated = temp.filePath(QStringLiteral("orvel-capture-notes"));
    // Each folder gets a file, so the sweep has to cope with one that is not empty.
    for (const QString &d : {dead, live, unrelated}) {
        QVERIFY(QDir().mkpath(d));
        QFile raw(d + QStringLiteral("/orvel-raw-X.png"));
        QVERIFY(raw.open(QIODevice::WriteOnly));
        raw.write("pixels");
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temp.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QDir(binDir()).filePath(QStringLiteral("orvel")), {"capture", "--rect", "0,0,10,10"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(dead));
    // Looks for the file inside, since a sweep that emptied the folder but kept it would be wrong
    // too.
    QVERIFY(QFileInfo::exists(live + QStringLiteral("/orvel-raw-X.png")));
    QVERIFY(QFileInfo::exists(unrelated));
}

// A QCoreApplication needs no display, which matters because the X server is started only later,
// in initTestCase().
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CaptureX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capture_x11.moc"
