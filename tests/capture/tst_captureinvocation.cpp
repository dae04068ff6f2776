// SPDX-License-Identifier: MIT
#include "PngFixture.h"

#include "capture/CaptureError.h"
#include "capture/CaptureToolExit.h"
#include "capture/CaptureToolRun.h"
#include "capture/ScreenCapture.h"
#include "core/Localization.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <limits>

using namespace orvel;

namespace {

// Checks which arguments captureScreen() gives the capture tool and what it makes of the tool's
// file, exit status, stderr lines and running time. Shell scripts take the tool's place and a fake
// platform supplies the screens. The scripts log their arguments to the path in ORVEL_TEST_LOG,
// and those that write a picture copy the PNG named by ORVEL_TEST_FIXTURE to their last argument.
// initTestCase() sets these variables before any capture because the scripts inherit them. init()
// removes the log before each test, so a log that exists shows that the tool ran.
FakePlatform *fake;

// A stand-in capture tool: logs its arguments, then writes the fixture (or
// not) and exits with the given status.
// The shell words that write one of the tool's lines on stderr (lines
// without a double quote, a dollar or a backquote).
QByteArray says(const char *line)
{
    // Ends in "; " so that calls can be chained and followed by one more command, as in says(a) +
    // says(b) + "exit 4". Nothing is escaped.
    return QByteArray("echo \"") + line + "\" >&2; ";
}

// Writes an executable script and returns its path, or an empty string if the file cannot be
// created. The status does not depend on whether a picture is written, so a tool can deliver one
// and still report failure.
QString makeTool(const QString &dir, const QString &name, bool writes, int status)
{
    const QString path = QDir(dir).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // One argument goes on each line, which is what loggedArgs() splits on, and each run
    // overwrites the log of the one before. The mode of the picture's folder is recorded here
    // because the folder is gone once the capture returns.
    QByteArray script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ORVEL_TEST_LOG\"\n"
                        "for last; do :; done\nstat -c %a \"$(dirname \"$last\")\" > \"$ORVEL_TEST_LOG.mode\"\n";
    if (writes)
        script += "cp \"$ORVEL_TEST_FIXTURE\" \"$last\"\n";
    script += "exit " + QByteArray::number(status) + "\n";
    f.write(script);
    // The file is closed by its destructor on return, so the script is complete before a caller
    // can run it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

// Everything lives under one temporary folder: scripts, logs, fixture and configuration. Captures
// get its subfolder t as TMPDIR, which keeps what they leave behind apart from the tests' own
// files.
class CaptureInvocationTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;
    // Tools built by initTestCase(): the first writes a picture and exits with 0, the second
    // writes nothing and exits with 3, the third writes a picture but exits with 1.
    QString writer, silent, failingWriter;

    QString log() const { return tmp.filePath(QStringLiteral("args.log")); }
    QString temp() const { return tmp.filePath(QStringLiteral("t")); }
    // Returns an empty array both for a missing file and for an empty one; trimming takes off the
    // newline that the shell commands add.
    QByteArray readLog(const QString &suffix) const
    {
        QFile f(log() + suffix);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }
    // What captures left in the temporary folder.
    QStringList leftInTemp() const
    {
        // Hidden entries and folders are listed too, so an empty result means that nothing at all
        // remains.
        return QDir(temp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    // Empty when the tool did not run. An empty argument would be dropped along with the end of
    // the last line, so only non-empty arguments are counted.
    QStringList loggedArgs() const
    {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Turns the expected exception into a value that can be compared. A capture that succeeds
    // gives -1, so the comparison in the caller fails, and *status is written only when a
    // CaptureError was caught.
    CaptureError::Kind failure(const CaptureTarget &t, const QString &tool, int *status = nullptr)
    {
        try {
            captureScreen(t, tool);
        } catch (const CaptureError &e) {
            if (status)
                *status = e.status();
            return e.kind();
        }
        return CaptureError::Kind(-1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        auto p = std::make_unique<FakePlatform>();
        // Taken before the move, which leaves p empty. The platform is owned elsewhere from then
        // on, so this pointer must not be deleted.
        fake = p.get();
        installPlatform(std::move(p));
        // Two screens of different sizes side by side: the union has an empty corner.
        fake->screenSource.setMonitors({{0, 0, 1440, 900, true, {}}, {1440, 0, 1920, 1080, false, {}}});
        qputenv("HOME", tmp.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("TMPDIR", tmp.filePath(QStringLiteral("t")).toLocal8Bit());
        // The folder named by TMPDIR has to exist before a capture can create its own folder in
        // it.
        QDir().mkpath(tmp.filePath(QStringLiteral("t")));
        qputenv("ORVEL_TEST_LOG", log().toLocal8Bit());
        const QString fixture = tmp.filePath(QStringLiteral("fixture.png"));
        // The tests expect these 200×100 pixels back as the width and height of a result.
        QVERIFY(writePngFixture(fixture, 200, 100));
        qputenv("ORVEL_TEST_FIXTURE", fixture.toLocal8Bit());
        // Comes after HOME and XDG_CONFIG_HOME are set, so the real user's configuration stays out
        // of the test.
        registerDefaultSettings();
        writer = makeTool(tmp.path(), QStringLiteral("writer"), true, 0);
        silent = makeTool(tmp.path(), QStringLiteral("silent"), false, 3);
        failingWriter = makeTool(tmp.path(), QStringLiteral("failing-writer"), true, 1);
    }

    // Runs before each test function and each data row. Without it, a log left by an earlier row
    // would break the checks that the tool must not run.
    void init() { QFile::remove(log()); }

    void runsTheToolIntoATemporaryPng()
    {
        const CaptureResult r = captureScreen(CaptureTarget::window(4321), writer);
        const QStringList args = loggedArgs();
        QCOMPARE(args.size(), 5);
        // The window id is passed in decimal. -x is present because the sound setting is at its
        // default here.
        QCOMPARE(args.mid(0, 4), (QStringList{"-l", "4321", "-o", "-x"}));
        // A UUID in upper-case hexadecimal without braces, between a fixed prefix and the
        // extension.
        static const QRegularExpression name(
            QStringLiteral("^orvel-raw-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.png$"));
        const QFileInfo raw(args[4]);
        // In a folder of its own in the temporary folder, closed to other users.
        const QFileInfo folder(raw.absolutePath());
        QCOMPARE(folder.absolutePath(), QDir(temp()).absolutePath());
        // captureScreen() runs inside this process, so the pid in the folder's name is the test's
        // own.
        QVERIFY2(folder.fileName().startsWith(QStringLiteral("orvel-capture-%1-").arg(QCoreApplication::applicationPid())),
                 qPrintable(folder.fileName()));
        // Read back from what the script noted while it ran: 700 gives access to the owner alone.
        QCOMPARE(readLog(QStringLiteral(".mode")), QByteArray("700"));
        QVERIFY2(name.match(raw.fileName()).hasMatch(), qPrintable(raw.fileName()));
        QVERIFY2(!raw.exists(), "the temporary file is removed");
        QVERIFY2(!folder.exists(), "its folder too");
        QCOMPARE(r.width, 200);
        QVERIFY(QFileInfo::exists(r.fileURL.toLocalFile()));
    }

    // -x is the switch that goes with the sound being off: it is missing while playSound is true
    // and present otherwise.
    void soundSwitchFollowsTheSetting()
    {
        SettingsStore::standard().setValue(keys::playSound, true);
        captureScreen(CaptureTarget::window(7), writer);
        QVERIFY(!loggedArgs().contains(QStringLiteral("-x")));
        // Removing the value brings back the registered default, which the next capture shows to
        // be off, and leaves nothing set for later tests.
        SettingsStore::standard().remove(keys::playSound);
        captureScreen(CaptureTarget::window(7), writer);
        QVERIFY(loggedArgs().contains(QStringLiteral("-x")));
    }

    void rectangles_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QString>("expected"); // the -R argument, empty for emptyRegion
        // On each axis the rectangle runs from -50 to 50; cut at 0, it keeps 50, hence 0,0,50,50.
        QTest::newRow("clipped to the screens") << QRectF(-50, -50, 100, 100) << QStringLiteral("0,0,50,50");
        // Screens of 1440×900 and 1920×1080 side by side have a union of 3360×1080. This rectangle
        // covers y from 950 to 1050 below the first screen, so it is on no screen but inside the
        // union, and it goes to the tool unchanged.
        QTest::newRow("empty corner of the union passes") << QRectF(100, 950, 200, 100) << QStringLiteral("100,950,200,100");
        QTest::newRow("wholly outside") << QRectF(5000, 5000, 100, 100) << QString();
        // Less than one whole pixel in either direction counts as empty.
        QTest::newRow("half a pixel wide") << QRectF(10, 10, 0.5, 100) << QString();
        // Covers x from -100 to 0: it meets the screen's edge but shares no area with it.
        QTest::newRow("touching only an edge") << QRectF(-100, 0, 100, 100) << QString();
    }

    void rectangles()
    {
        QFETCH(QRectF, rect);
        QFETCH(QString, expected);
        if (expected.isEmpty()) {
            QCOMPARE(failure(CaptureTarget::rect(rect), writer), CaptureError::Kind::emptyRegion);
            // The empty region has to be found before the tool is started, not from the tool's
            // failure.
            QVERIFY2(!QFileInfo::exists(log()), "the tool must not run");
            return;
        }
        captureScreen(CaptureTarget::rect(rect), writer);
        QCOMPARE(loggedArgs().mid(0, 2), (QStringList{"-R", expected}));
    }

    void toolOutcomes()
    {
        int status = 0;
        // The tool's exit status, 3 for this script, travels in the error so that callers can read
        // it.
        QCOMPARE(failure(CaptureTarget::window(1), silent, &status), CaptureError::Kind::captureFailed);
        QCOMPARE(status, 3);
        const QStringList args = loggedArgs();
        // The last argument is the path the tool was told to write to.
        QVERIFY(!QFileInfo::exists(args.last()));

        // A file counts, whatever the status.
        const CaptureResult r = captureScreen(CaptureTarget::window(1), failingWriter);
        // 100 is the fixture's height: the picture was used although the script exited with 1.
        QCOMPARE(r.height, 100);

        // A tool that cannot start: the system's own reason, no capture error.
        try {
            captureScreen(CaptureTarget::window(1), tmp.filePath(QStringLiteral("no-such-tool")));
            QFAIL("expected a launch error");
        } catch (const CaptureLaunchError &e) {
            QVERIFY(!e.message().isEmpty());
        }
    }

    // Whatever the tool did, the user reads why, and is sent to check the
    // display only when the display is the reason; nothing stays behind.
    void toolFailures_data()
    {
        QTest::addColumn<QByteArray>("body"); // of the stand-in tool, after it logged its arguments
        QTest::addColumn<QString>("message");
        // No line on stderr, so the message ends without a reason.
        QTest::newRow("silent") << QByteArray("exit 5") << QStringLiteral("orvel-capture produced nothing.");
        QTest::newRow("no such window")
            << QByteArray("echo 'orvel-capture: there is no window 0x11 on this screen' >&2; exit 1")
            << QStringLiteral("orvel-capture produced nothing: there is no window 0x11 on this screen.");
        QTest::newRow("temporary folder full")
            << QByteArray("echo 'orvel-capture: cannot create a file beside x.png: No space left on device' >&2; exit 1")
            << QStringLiteral("orvel-capture produced nothing: cannot create a file beside x.png: No space left on device.");
        // The two rows that expect the advice about the display exit with 3; the failures without
        // it use other statuses.
        QTest::newRow("display unreachable")
            << QByteArray("echo 'orvel-capture: cannot open the X display :99' >&2; exit 3")
            << QStringLiteral("orvel-capture produced nothing: cannot open the X display :99. Check access to the X11 display.");
        // The warning is not quoted, and the tool's name is cut from the start of the line that
        // is.
        QTest::newRow("display lost, after other lines")
            << QByteArray("echo 'a warning' >&2; echo 'orvel-capture: the connection to the X server was lost' >&2; exit 3")
            << QStringLiteral("orvel-capture produced nothing: the connection to the X server was lost. Check access to the X11 display.");
        // exec lets sleep keep the pid just written, so the check in toolFailures() looks at the
        // process that was really stuck, and stopping it leaves no child.
        QTest::newRow("stuck") << QByteArray("echo $$ > \"$ORVEL_TEST_LOG.pid\"; exec sleep 60")
                               << QStringLiteral("orvel-capture did not finish within 2 s and was stopped.");
        // Once the user has answered, the time counts against the tool's own deadline again.
        QTest::newRow("stuck after the user's answer")
            << says(captureToolAwaitingUser) + says(captureToolUserAnswered)
                + "echo $$ > \"$ORVEL_TEST_LOG.pid\"; exec sleep 60"
            << QStringLiteral("orvel-capture did not finish within 2 s and was stopped.");
        // A refusal has its own message instead of a quote of the tool's last line.
        QTest::newRow("refused by the user")
            << says(captureToolAwaitingUser) + says(captureToolUserAnswered)
                + says("orvel-capture: the desktop gave no picture (portal: refused)") + "exit 4"
            << CaptureError::screenshotsRefused().message();
    }

    void toolFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // init() removes only the argument log. A pid left by an earlier row would otherwise be
        // checked again in this one.
        QFile::remove(log() + QStringLiteral(".pid"));
        // Makes a file name from the row's title: "no such window" becomes tool-no-such-window.
        const QString tool = QDir(tmp.path()).filePath(QStringLiteral("tool-%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QFile f(tool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$ORVEL_TEST_LOG\"\n" + body + "\n");
        // The script has to be flushed and closed before it runs, as Linux does not execute a file
        // that is open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        try {
            // A short deadline stands in for the real one.
            captureScreen(CaptureTarget::window(17), tool, std::chrono::milliseconds(2000));
            QFAIL("the capture must fail");
        } catch (const CaptureError &e) {
            QCOMPARE(e.kind(), CaptureError::Kind::captureFailed);
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(leftInTemp(), QStringList());
        // Only the stuck scripts write a pid, so for the other rows this is empty and the check is
        // skipped.
        const QByteArray pid = readLog(QStringLiteral(".pid"));
        if (!pid.isEmpty())
            QVERIFY2(::kill(pid.toInt(), 0) != 0 && errno == ESRCH, "the stuck tool was stopped");
    }

    // The time the tool says it waits for the user's answer to the desktop's
    // question is not the tool's: past its own deadline, the capture goes on;
    // past the user's, it stops with its own message.
    void userTimeIsNotTheTools()
    {
        // The script prints the line that starts the user's time, waits as ORVEL_TEST_ANSWER says,
        // then prints the line that ends it and copies the picture.
        const QString tool = tmp.filePath(QStringLiteral("asking"));
        QFile f(tool);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Never answered: the tool itself waits, so that stopping it leaves nothing running.
        f.write("#!/bin/sh\nfor last; do :; done\n" + says(captureToolAwaitingUser)
                + "[ \"$ORVEL_TEST_ANSWER\" = never ] && exec sleep 60\nsleep \"$ORVEL_TEST_ANSWER\"; "
                + says(captureToolUserAnswered) + "cp \"$ORVEL_TEST_FIXTURE\" \"$last\"\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        // The answer takes 2.5 s, longer than the tool's 1000 ms, so the capture succeeds only if
        // the wait between the two lines is left out of that deadline.
        qputenv("ORVEL_TEST_ANSWER", "2.5");
        const CaptureResult r = captureScreen(CaptureTarget::window(1), tool, std::chrono::milliseconds(1000));
        QCOMPARE(r.height, 100);
        QCOMPARE(leftInTemp(), QStringList());

        qputenv("ORVEL_TEST_ANSWER", "never");
        QElapsedTimer timer;
        timer.start();
        // Called directly because it takes both deadlines: 1000 ms for the tool and 1500 ms for
        // the user's answer.
        const CaptureToolRun run = runCaptureTool(tool, {tmp.filePath(QStringLiteral("unanswered.png"))},
                                                  std::chrono::milliseconds(1000), std::chrono::milliseconds(1500));
        // Separate outcomes: running out of the user's time must not be reported as the tool being
        // stuck.
        QVERIFY(run.unanswered && !run.timedOut);
        // The script would sleep for 60 s, so ending in less than 10 s shows that it was stopped;
        // the wide margin allows for slow machines.
        QVERIFY(timer.elapsed() < 10000);
        QCOMPARE(run.message, QString()); // the tool's own lines are no reason
        QVERIFY(CaptureError::questionUnanswered(90).message().contains(QStringLiteral("90 s")));
    }

    // A rectangle made of something other than numbers never reaches the tool.
    void nonFiniteRectangles_data()
    {
        QTest::addColumn<QRectF>("rect");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Comparisons with NaN are false, so a test such as "width < 1" lets it through; it has to
        // be caught separately.
        QTest::newRow("nan size") << QRectF(0, 0, nan, nan);
        QTest::newRow("nan origin") << QRectF(nan, 0, 10, 10);
        // Clipped like any other rectangle this would become the whole union of the screens, yet
        // it is refused.
        QTest::newRow("infinite size") << QRectF(0, 0, inf, inf);
        QTest::newRow("infinite origin") << QRectF(-inf, -inf, 100, 100);
    }

    void nonFiniteRectangles()
    {
        QFETCH(QRectF, rect);
        QCOMPARE(failure(CaptureTarget::rect(rect), writer), CaptureError::Kind::emptyRegion);
        QVERIFY2(!QFileInfo::exists(log()), "the tool must not run");
    }

    // What the user reads for each failure, in the language of the run (the
    // program runs once more for a French-speaking user).
    void messages_data()
    {
        // An index into the errors array in messages(). The numbers need not follow the order of
        // the rows: 7 stands before 6.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("capture failed") << 0 << QStringLiteral("orvel-capture produced nothing.")
                                        << QStringLiteral("orvel-capture n'a rien produit.");
        QTest::newRow("capture failed, with the tool's reason")
            << 1 << QStringLiteral("orvel-capture produced nothing: cannot open the X display :99. Check access to the X11 display.")
            << QStringLiteral("orvel-capture n'a rien produit : cannot open the X display :99. Vérifiez l'accès à l'affichage X11.");
        QTest::newRow("capture tool stopped") << 2 << QStringLiteral("orvel-capture did not finish within 10 s and was stopped.")
                                              << QStringLiteral("orvel-capture ne s'est pas terminé en 10 s et a été arrêté.");
        QTest::newRow("empty region") << 3 << QStringLiteral("The area is not on any screen.")
                                      << QStringLiteral("La zone demandée ne touche aucun écran.");
        QTest::newRow("decode failed") << 4 << QStringLiteral("Unreadable picture.") << QStringLiteral("Image illisible.");
        QTest::newRow("encode failed") << 5 << QStringLiteral("Encoding failed.") << QStringLiteral("Échec de l'encodage.");
        QTest::newRow("screenshots refused")
            << 7
            << QStringLiteral("The desktop does not let Orvel take screenshots: when it asked whether programs may take "
                              "them, the answer was no. Orvel's README (GNOME) tells how to allow them again.")
            << QStringLiteral("Le bureau ne permet pas à Orvel de faire des captures d’écran : quand il a demandé si les "
                              "programmes le pouvaient, la réponse a été non. Le README d’Orvel (GNOME) explique "
                              "comment les autoriser à nouveau.");
        QTest::newRow("encode failed, folder")
            << 6 << QStringLiteral("Cannot save the capture in /home/u/Pictures/Orvel: Read-only file system.")
            << QStringLiteral("Impossible d'enregistrer la capture dans /home/u/Pictures/Orvel : Read-only file system.");
    }
    void messages()
    {
        QFETCH(int, failure);
        QFETCH(QString, english);
        QFETCH(QString, french);
        // Positions must match the numbers in messages_data(), so a new error belongs at the end.
        // In the second entry, the final true goes with the advice to check the display.
        const CaptureError errors[] = {
            CaptureError::captureFailed(1),
            CaptureError::captureFailed(1, QStringLiteral("cannot open the X display :99"), true),
            CaptureError::toolTimedOut(10),
            CaptureError::emptyRegion(),
            CaptureError::decodeFailed(),
            CaptureError::encodeFailed(),
            CaptureError::encodeFailed(QStringLiteral("/home/u/Pictures/Orvel"), QStringLiteral("Read-only file system")),
            CaptureError::screenshotsRefused(),
        };
        // The expected column follows the language in effect for the process, so one run compares
        // only one of the two texts.
        QCOMPARE(errors[failure].message(), uiLanguage() == QLatin1String("fr") ? french : english);
    }
};

int main(int argc, char **argv)
{
    // English whatever the machine's locale, so the message texts are known.
    qputenv("LANGUAGE", "en");
    QCoreApplication app(argc, argv);
    CaptureInvocationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_captureinvocation.moc"
