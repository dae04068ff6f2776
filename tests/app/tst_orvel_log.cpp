// SPDX-License-Identifier: MIT
// The running Orvel on an X display, as a user starts it: with its log asked
// for, the log names the backend and every line comes from Orvel's own log,
// overlay included; without, the start is silent but for Orvel's own note
// where there is no tray.
#include "InputGrabbed.h"
#include "OrvelLog.h"
#include "PrivateSessionBus.h"
#include "TrayHost.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

// Without ORVEL_BIN_DIR the folder name is empty, which QDir takes as the current directory.
QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

} // namespace

// The tests share one home: initTestCase writes settings there through command(), and each Orvel
// started later gets the same folder. Each test then starts its own Orvel with both output
// channels merged, so a warning on stderr counts as much as a line on stdout.
class OrvelLogTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    // A session's runtime folder, which Qt asks for (and warns without).
    QTemporaryDir runtime;

    QProcessEnvironment environment(bool logged) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        // A platform forced on the test run must not reach Orvel, which is to choose its backend
        // itself.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        if (logged) {
            const QMap<QString, QString> log = orvelLogEnvironment();
            for (auto it = log.begin(); it != log.end(); ++it)
                env.insert(it.key(), it.value());
        }
        return env;
    }
    // A command that waits for the running Orvel (a capture it hands over).
    std::unique_ptr<QProcess> begin(const QStringList &args) const
    {
        // Handed back while still starting, so the caller does the waiting. Destroying a running
        // QProcess kills it, so the pointer has to live until the answer is in.
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(environment(false));
        p->start(bin(QStringLiteral("orvel")), args);
        return p;
    }
    // Blocks until the command ends. A program that can't start, or runs past 20 seconds, gives -1
    // and so fails a comparison with 0.
    int command(const QStringList &args) const
    {
        QProcess p;
        p.setProcessEnvironment(environment(false));
        p.start(bin(QStringLiteral("orvel")), args);
        return p.waitForFinished(20000) ? p.exitCode() : -1;
    }
    static void stop(QProcess &p)
    {
        // Asked to end first, killed only after 5 seconds. Output already received stays readable
        // after the exit, which the tests rely on.
        p.terminate();
        if (!p.waitForFinished(5000))
            p.kill();
        p.waitForFinished();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid() && runtime.isValid());
        // Qt warns about a runtime folder that others can enter, and that warning would break the
        // tests for silence.
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The update check stays on this machine.
        QCOMPARE(command({"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"}), 0);
        QCOMPARE(command({"defaults", "write", "pasteBehavior", "manual"}), 0);
    }

    void loggedStartNamesTheBackendAndNothingElseSpeaks()
    {
        // The host is up before Orvel starts, so a tray is there from its first look.
        TrayHost tray(QDBusConnection::sessionBus());
        QVERIFY(tray.start());
        QProcess orvel;
        orvel.setProcessEnvironment(environment(true));
        orvel.setProcessChannelMode(QProcess::MergedChannels);
        orvel.start(bin(QStringLiteral("orvel")), {});
        QVERIFY(orvel.waitForStarted());
        QByteArray said;
        // readAll() empties the buffer, so the pieces are gathered: a line split over two reads is
        // still found whole.
        const auto saidSoFar = [&] { return said += orvel.readAll(); };
        QTRY_VERIFY2_WITH_TIMEOUT(saidSoFar().contains("orvel.platform: backend: x11"), said.constData(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(!tray.items().isEmpty(), saidSoFar().constData(), 20000); // its icon is up
        QTRY_VERIFY2_WITH_TIMEOUT(saidSoFar().contains("orvel.hotkeys: X11 grab"), said.constData(), 20000);
        // Started without the log rules and never read, so only the running Orvel's output is
        // judged.
        const std::unique_ptr<QProcess> asking = begin({"capture-interactive"});
        QVERIFY(asking->waitForStarted());
        QTRY_VERIFY2_WITH_TIMEOUT(saidSoFar().contains("orvel.capture: overlay: open"), said.constData(), 20000);
        stop(orvel);
        QVERIFY(asking->waitForFinished(10000)); // no answer now: its Orvel is gone
        // Picks up what was written between the last poll and the exit, so messages from shutting
        // down are checked too.
        saidSoFar();
        QVERIFY2(foreignLines(said).isEmpty(), said.constData());
    }

    void startWithTrayAndNoRulesSaysNothing()
    {
        TrayHost tray(QDBusConnection::sessionBus());
        QVERIFY(tray.start());
        QProcess orvel;
        orvel.setProcessEnvironment(environment(false));
        orvel.setProcessChannelMode(QProcess::MergedChannels);
        orvel.start(bin(QStringLiteral("orvel")), {});
        QVERIFY(orvel.waitForStarted());
        // With no log to follow, progress is seen from outside: first the tray item, then the
        // grabbed input.
        QTRY_VERIFY_WITH_TIMEOUT(!tray.items().isEmpty(), 20000); // its icon is up
        const std::unique_ptr<QProcess> asking = begin({"capture-interactive"});
        QVERIFY(asking->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 20000); // the overlay is open
        stop(orvel);
        QVERIFY(asking->waitForFinished(10000));
        // Nothing was read before this, so a single byte from start to exit on either channel
        // fails the test.
        QCOMPARE(orvel.readAll(), QByteArray());
    }

    void startWithoutTrayOrRulesSaysOnlyItsNote()
    {
        QProcess orvel;
        orvel.setProcessEnvironment(environment(false));
        orvel.setProcessChannelMode(QProcess::MergedChannels);
        orvel.start(bin(QStringLiteral("orvel")), {});
        QVERIFY(orvel.waitForStarted());
        QByteArray said;
        // The wait ends at the note's hint; the check below then fails if anything, such as a Qt
        // warning, came ahead of the note.
        QTRY_VERIFY2_WITH_TIMEOUT((said += orvel.readAll()).contains("run `orvel settings`"), said.constData(), 20000);
        stop(orvel);
        QVERIFY2(said.startsWith("orvel: no system tray"), said.constData());
    }
};

int main(int argc, char **argv)
{
    // Bus and display are declared before the application and the test, so they are destroyed
    // after them. If either can't be set up, the program returns 1 before a test runs.
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{1280, 800, true});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    OrvelLogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvel_log.moc"
