// SPDX-License-Identifier: MIT
// `orvel capture-screen` and `orvel capture-interactive` hand the capture to
// the running Orvel on a real X display and tell its outcome as `orvel
// capture` does: the stored file and its summary, the reason of a failure,
// or a cancelled capture's own exit status.
#include "InputGrabbed.h"
#include "PrivateSessionBus.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

// A user of their own: home, settings and runtime folder, so that each row's
// Orvel is the running one for its commands only.
struct User {
    QTemporaryDir home;
    QTemporaryDir runtime;
    QString captureTool;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (!captureTool.isEmpty())
            env.insert(QStringLiteral("ORVEL_CAPTURE_TOOL"), captureTool);
        return env;
    }
    void start(QProcess &p, const QStringList &args) const
    {
        p.setProcessEnvironment(environment());
        p.start(bin(QStringLiteral("orvel")), args);
    }
    int run(const QStringList &args) const
    {
        QProcess p;
        start(p, args);
        return p.waitForFinished(20000) ? p.exitCode() : -1;
    }
};

} // namespace

class OrvelHandOverTest : public QObject {
    Q_OBJECT

private slots:
    void commandTellsTheOutcome_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("toolFails");
        QTest::addColumn<bool>("pressEscape");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // a pattern of the whole stdout
        QTest::addColumn<QString>("err"); // a pattern of the whole stderr
        QTest::newRow("full screen, stored") << "capture-screen" << false << false << 0
                                             << "/\\S+/Pictures/Orvel/orvel-\\d{8}-\\d{6}\\.jpg\\n1280×800 · \\d+ KB\\n"
                                             << "";
        QTest::newRow("full screen, no picture") << "capture-screen" << true << false << 1 << ""
                                                 << ".*the screen cannot be read here.*\\n";
        QTest::newRow("interactive, cancelled") << "capture-interactive" << false << true << 5 << ""
                                                << "orvel: the capture was cancelled\\n";
        QTest::newRow("interactive, stored") << "capture-interactive" << false << false << 0
                                             << "/\\S+/Pictures/Orvel/orvel-\\d{8}-\\d{6}\\.jpg\\n\\d+×\\d+ · \\d+ KB\\n"
                                             << "";
    }
    void commandTellsTheOutcome()
    {
        QFETCH(QString, command);
        QFETCH(bool, toolFails);
        QFETCH(bool, pressEscape);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        User user;
        QVERIFY(user.home.isValid() && user.runtime.isValid());
        QFile::setPermissions(user.runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (toolFails) {
            // A capture tool that finds no picture, as a desktop without a screenshot route.
            user.captureTool = user.home.filePath(QStringLiteral("no-picture"));
            QFile tool(user.captureTool);
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.write("#!/bin/sh\necho 'orvel-capture: the screen cannot be read here' >&2\nexit 3\n");
            tool.close();
            QVERIFY(tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        }
        QCOMPARE(user.run({"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"}), 0);
        QCOMPARE(user.run({"defaults", "write", "pasteBehavior", "manual"}), 0);

        QProcess running;
        user.start(running, {});
        QVERIFY(running.waitForStarted());
        // Listening, so that the command hands over rather than becomes the running one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(user.runtime.path()).filePath(QStringLiteral("orvel.socket"))),
                                 20000);
        QProcess asking;
        user.start(asking, {command});
        if (command == QLatin1String("capture-interactive")) {
            QTRY_VERIFY_WITH_TIMEOUT(inputGrabbed(), 20000); // the overlay is open
            // Escape cancels; a click takes what is under the pointer.
            QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                                      pressEscape ? QStringList{"key", "Escape"}
                                                  : QStringList{"mousemove", "200", "200", "click", "1"}) == 0);
        }
        QVERIFY(asking.waitForFinished(30000));
        const QString said = QString::fromUtf8(asking.readAllStandardOutput());
        const QString complained = QString::fromUtf8(asking.readAllStandardError());
        QCOMPARE(asking.exitCode(), status);
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(out)).match(said).hasMatch(), qPrintable(said));
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(err)).match(complained).hasMatch(),
                 qPrintable(complained));
        if (status == 0)
            QVERIFY(QFileInfo::exists(said.section(QLatin1Char('\n'), 0, 0)));
        running.terminate();
        QVERIFY(running.waitForFinished(10000));
    }
};

int main(int argc, char **argv)
{
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{1280, 800, true});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    OrvelHandOverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvel_handover.moc"
