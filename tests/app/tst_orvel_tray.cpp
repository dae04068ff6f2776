// SPDX-License-Identifier: MIT
#include "X11Peer.h"
#include "StuckCaptureTool.h"
#include "XvfbSession.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The resident program as started from a session: one instance, a clean
// quit on the stop signals, what it says on stderr, and where it keeps its
// socket. Each start is seen from outside.
class OrvelTrayTest : public QObject {
    Q_OBJECT
    std::unique_ptr<XvfbSession> x;
    // Both folders last as long as the test object, so every start shares one home and, unless a
    // test takes XDG_RUNTIME_DIR away, one runtime folder. That sharing lets the starts find each
    // other.
    QTemporaryDir home;
    QTemporaryDir runtime;

    // The program under test is looked up in the folder that ORVEL_BIN_DIR names, so the variable
    // must be set for the run.
    QString orvelPath() const { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel")); }

    // Copies this process's environment afresh at each call and puts the private folders over it.
    // Tests change the copy they get, so no row affects another.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // A platform plugin chosen for the test run must not reach the program.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Without the address the program is not pointed at the session bus of whoever runs the
        // tests.
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    // Returns at once, without waiting for the program to start. The caller owns the process and
    // must keep the pointer: destroying a QProcess kills a program that still runs.
    std::unique_ptr<QProcess> start(const QProcessEnvironment &env, const QStringList &args = {})
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->start(orvelPath(), args);
        return p;
    }

    // Ends a program that is still running and reports how it ended.
    static bool quitCleanly(QProcess &p, int signal = SIGTERM)
    {
        // A program that ended on its own is a failure here, even with status 0, because the
        // signal was meant to end it.
        if (p.state() == QProcess::NotRunning)
            return false;
        ::kill(pid_t(p.processId()), signal);
        // After 20 seconds the program is killed, so that a hanging one does not live on into the
        // next test.
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        // QProcess reports a program that died from the signal itself as CrashExit. Only a program
        // that catches the signal and leaves with status 0 passes.
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Reads stderr until `text` shows up (or the program ends).
    static QByteArray waitForStderr(QProcess &p, const QByteArray &text, int ms = 30000)
    {
        // Reading takes the text out of the process's buffer. The pieces are gathered here because
        // the text may arrive split, and a later readAllStandardError() gives only what came
        // afterwards.
        QByteArray said;
        // The callers check what was said; a time-out just returns it.
        [[maybe_unused]] const bool seen = QTest::qWaitFor([&] {
            said += p.readAllStandardError();
            // Looking at the state as well saves the full wait when the program ends without
            // saying the text.
            return said.contains(text) || p.state() == QProcess::NotRunning;
        }, ms);
        // Picks up what came in after the last look, such as the final words of a program that has
        // just ended.
        return said + p.readAllStandardError();
    }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XvfbSession>(XvfbSession::Options{800, 600, false});
        QVERIFY2(x->ok(), qPrintable(x->error()));
        QVERIFY(home.isValid() && runtime.isValid());
        // The update check stays on this machine.
        QProcess defaults;
        defaults.setProcessEnvironment(environment());
        // This is a one-off run that stores the setting under the private home. It has to finish
        // before the first test starts the program with the same home.
        defaults.start(orvelPath(), {"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"});
        QVERIFY(defaults.waitForFinished(20000) && defaults.exitCode() == 0);
    }

    void cleanupTestCase() { x.reset(); }

    // Five starts at once, twenty times: one program runs, the other four
    // hand over to it and end.
    void oneOfSimultaneousStartsRuns()
    {
        // Who wins the race differs from round to round, so a single round would prove little.
        for (int round = 0; round < 20; ++round) {
            std::vector<std::unique_ptr<QProcess>> starts;
            for (int i = 0; i < 5; ++i)
                starts.push_back(start(environment()));
            // A failed check returns from the test at once; this guard then kills whatever is
            // left. It is declared after the vector, so it runs while the processes still exist.
            // After a good round it finds nothing to do.
            auto stopAll = qScopeGuard([&starts] {
                for (auto &p : starts)
                    if (p->state() != QProcess::NotRunning) {
                        p->kill();
                        p->waitForFinished(5000);
                    }
            });
            // The states change only while events are handled, which qWaitFor does between two
            // calls.
            const auto finished = [&starts] {
                int n = 0;
                for (auto &p : starts)
                    n += p->state() == QProcess::NotRunning;
                return n;
            };
            // Waits for at least four, so that a fifth that ended too does not use up the minute;
            // the exact count is checked further down.
            QVERIFY2(QTest::qWaitFor([&] { return finished() >= 4; }, 60000),
                     qPrintable(QStringLiteral("round %1: %2 still running").arg(round).arg(5 - finished())));
            // The one left running ends its start by saying there is no
            // tray: a fifth that would also end has done so by then.
            for (auto &p : starts)
                if (p->state() != QProcess::NotRunning)
                    QVERIFY(waitForStderr(*p, "orvel settings").contains("orvel settings"));
            // Counted again after the wait for the message: if all five had ended, this would be 5
            // and fail.
            QCOMPARE(finished(), 4);
            for (auto &p : starts) {
                if (p->state() != QProcess::NotRunning)
                    continue;
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
                // The ended ones have not been read from before, so their whole stderr is still in
                // the buffer.
                QVERIFY(p->readAllStandardError().contains("already running"));
            }
            // The survivor has to be gone before the next round, which uses the same runtime
            // folder. Otherwise all five new starts would find it running.
            for (auto &p : starts)
                if (p->state() != QProcess::NotRunning)
                    QVERIFY2(quitCleanly(*p), p->readAllStandardError().constData());
        }
    }

    // A stop signal during a capture quits the program as its menu would:
    // status 0, the capture tool stopped, no raw file left.
    void stopSignalsQuitCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void stopSignalsQuitCleanly()
    {
        QFETCH(int, signal);
        // The program gets `temp` as its temporary folder, while the tool and its pid file live in
        // `work`. So anything found in `temp` at the end was left by the capture.
        QTemporaryDir temp, work;
        const QString tool = work.filePath(QStringLiteral("stuck-tool"));
        const QString pidFile = work.filePath(QStringLiteral("tool.pid"));
        QVERIFY(writeStuckCaptureTool(tool));
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        env.insert(QStringLiteral("ORVEL_CAPTURE_TOOL"), tool);
        env.insert(QStringLiteral("ORVEL_TEST_PID"), pidFile);

        auto orvel = start(env);
        // Covers the returns of failed checks. After a clean quit the kill has no process to act
        // on.
        auto stop = qScopeGuard([&orvel] {
            orvel->kill();
            orvel->waitForFinished(5000);
        });
        // The text is not checked here; the next line catches a program that ended instead of
        // settling.
        waitForStderr(*orvel, "orvel settings");
        QVERIFY(orvel->state() == QProcess::Running);
        // The grabs may not be in place the moment the program has spoken.
        bool started = false;
        // The key is pressed again every 3 seconds, up to ten times, until a capture shows.
        for (int attempt = 0; attempt < 10 && !started; ++attempt) {
            QVERIFY(x->run(QStringLiteral("xdotool"), {"key", "ctrl+alt+super+5"}));
            // The size is tested, not mere existence, because a file can be there before its text
            // is. A new QFileInfo each time avoids a remembered size.
            started = QTest::qWaitFor([&] { return QFileInfo(pidFile).size() > 0; }, 3000);
        }
        QVERIFY2(started, "no capture started");
        QFile pf(pidFile);
        QVERIFY(pf.open(QIODevice::ReadOnly));
        // Text that is no number gives 0. The check below stops that, since kill() with pid 0
        // would ask about this test's own process group.
        const pid_t toolPid = pid_t(pf.readAll().trimmed().toInt());
        QVERIFY(toolPid > 0);

        // The two checks that follow make sense only once the program has ended and had its chance
        // to clean up.
        QVERIFY2(quitCleanly(*orvel, signal), orvel->readAllStandardError().constData());
        // Hidden entries are asked for too, so a leftover with a leading dot also fails the test.
        QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH is demanded
        // because another error, such as EPERM, would mean that it still does. A dead but unreaped
        // tool would count as existing.
        QVERIFY2(::kill(toolPid, 0) != 0 && errno == ESRCH, "the tool was stopped");
    }

    // Without a tray the shortcuts are the way in: stderr names those that
    // work, and not the one another program holds.
    void noTrayMessageNamesTheWorkingShortcut_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("says");
        QTest::newRow("English") << "en"
                                 << "The shortcut Ctrl+Alt+Super+4 still works; Ctrl+Alt+Super+5 is taken by another program.";
        QTest::newRow("French") << "fr"
                                << "Le raccourci Ctrl+Alt+Super+4 fonctionne ; Ctrl+Alt+Super+5 est pris par un autre programme.";
    }

    void noTrayMessageNamesTheWorkingShortcut()
    {
        QFETCH(QString, language);
        QFETCH(QString, says);
        X11Peer rival;
        QVERIFY(rival.ok());
        // The rival must hold the key before the program starts. X gives a key combination to one
        // client at a time, so the program's own grab of it then fails.
        QVERIFY(rival.grab(X11Peer::key5, X11Peer::controlOptionCommand));
        auto release = qScopeGuard([&rival] { rival.ungrabAll(); });
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("LANGUAGE"), language);
        auto orvel = start(env);
        // Everything up to the awaited words is kept, because the sentence about the shortcuts is
        // looked for in it afterwards.
        const QString said = QString::fromUtf8(waitForStderr(*orvel, "orvel settings"));
        // The program is ended before its words are judged, so a wrong sentence leaves nothing
        // running.
        QVERIFY2(quitCleanly(*orvel), qPrintable(said));
        QVERIFY2(said.contains(says), qPrintable(said));
    }

    // With no XDG_RUNTIME_DIR the socket lives in a folder of the user's own
    // in the temporary folder, and only if nobody else could have made it.
    void runtimeFolderFallback_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<bool>("runs");
        QTest::newRow("made when missing") << "" << true;
        QTest::newRow("existing and private") << "private" << true;
        QTest::newRow("open to others") << "open" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("another user's") << "foreign" << false;
        QTest::newRow("a plain file") << "file" << false;
    }

    void runtimeFolderFallback()
    {
        QFETCH(QString, prepare);
        QFETCH(bool, runs);
        if (prepare == QLatin1String("foreign") && ::getuid() != 0)
            QSKIP("only root can give a folder to another user");
        QTemporaryDir temp;
        // The name carries the user's number, for example orvel-runtime-1000 for user 1000. It
        // must match the name the program builds, or the prepared folder is never looked at.
        const QString folder = temp.filePath(QStringLiteral("orvel-runtime-%1").arg(::getuid()));
        const QByteArray path = QFile::encodeName(folder);
        if (prepare == QLatin1String("private") || prepare == QLatin1String("foreign")) {
            QCOMPARE(::mkdir(path.constData(), 0700), 0);
            if (prepare == QLatin1String("foreign"))
                QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
        } else if (prepare == QLatin1String("open")) {
            // The umask takes bits away from mkdir's mode (0777 under 022 would give 0755), so the
            // open mode is set by chmod afterwards.
            QCOMPARE(::mkdir(path.constData(), 0700), 0);
            QCOMPARE(::chmod(path.constData(), 0777), 0);
        } else if (prepare == QLatin1String("link")) {
            // The target is a private folder of the same user, so being reached through a link is
            // the only thing wrong with it.
            const QByteArray target = QFile::encodeName(temp.filePath(QStringLiteral("elsewhere")));
            QCOMPARE(::mkdir(target.constData(), 0700), 0);
            QCOMPARE(::symlink(target.constData(), path.constData()), 0);
        } else if (prepare == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env = environment();
        // Taking the variable away forces the fallback, and TMPDIR moves that fallback into this
        // row's own folder.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        auto orvel = start(env);
        auto stop = qScopeGuard([&orvel] {
            orvel->kill();
            orvel->waitForFinished(5000);
        });
        if (!runs) {
            // A refusing program has to end by itself, with status 4 and the folder's name on
            // stderr.
            QVERIFY(orvel->waitForFinished(20000));
            const QString err = QString::fromUtf8(orvel->readAllStandardError());
            QCOMPARE(orvel->exitCode(), 4);
            QVERIFY2(err.contains(folder), qPrintable(err));
            // The look follows links, so in the link row it also shows that no socket was put into
            // the target.
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/orvel.socket")));
            return;
        }
        const QString said = QString::fromUtf8(waitForStderr(*orvel, "orvel settings"));
        QVERIFY2(orvel->state() == QProcess::Running, qPrintable(said));
        struct stat st {};
        // lstat describes the entry itself; stat would follow a link and report the folder behind
        // it.
        QCOMPARE(::lstat(path.constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // Holds for the folder the program made as well as for the prepared one.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/orvel.socket")));
        // A second start finds the first there.
        auto second = start(env);
        // It gets the same environment, so it can meet the first only through the fallback folder.
        QVERIFY(second->waitForFinished(20000));
        QVERIFY(second->readAllStandardError().contains("already running"));
        QVERIFY2(quitCleanly(*orvel), qPrintable(said));
    }
};

int main(int argc, char **argv)
{
    // The test shows no window itself; the application object serves the processes and the waits.
    QCoreApplication app(argc, argv);
    OrvelTrayTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvel_tray.moc"
