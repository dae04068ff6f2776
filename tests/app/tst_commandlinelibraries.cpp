// SPDX-License-Identifier: MIT
#include "XvfbSession.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The command line and the capture tool start without the stacks they do
// not use: what the dynamic loader reports loading into the process itself
// (orvel's capture tool is another process) names none of them.
class CommandLineLibrariesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<XvfbSession> x;

    // A run that never started, timed out or crashed keeps status -1, so it can't be mistaken for
    // a real exit code such as the 0 and 1 that missingDesktopModule expects.
    struct Run {
        int status = -1;
        QByteArray out, err;
    };
    // Runs the program to its end and collects both streams. The entries of extra go in after the
    // system environment, so they win over inherited variables of the same name.
    static Run orvel(const QString &program, const QStringList &args, const QMap<QString, QString> &extra = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(program, args);
        Run r;
        if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
            p.kill();
            // kill() only asks for the end; waiting here lets the process be gone before p is
            // destroyed on return.
            p.waitForFinished();
            return r;
        }
        // exitCode() means something only after a normal exit, so a crash is reported as -1.
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    static QString binary() { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel")); }

    // "file=NAME [0];  needed by ..." or "...;  dynamically loaded by ...",
    // each line led by the pid of the process that loads.
    static QStringList loadedBy(qint64 pid, const QByteArray &debugOutput)
    {
        // A line such as "  4242:  file=libQt6Core.so.6 [0];  needed by ..." yields 4242 and
        // libQt6Core.so.6. Lines of other shapes don't match and are skipped.
        static const QRegularExpression line(QStringLiteral("^\\s*(\\d+):\\s+file=(\\S+) \\["));
        QStringList files;
        for (const QByteArray &raw : debugOutput.split('\n')) {
            const QRegularExpressionMatch m = line.match(QString::fromLocal8Bit(raw));
            // Child processes inherit LD_DEBUG, and their lines can end up in the same stream;
            // comparing the pid keeps their libraries out of the list.
            if (m.hasMatch() && m.captured(1).toLongLong() == pid)
                files << m.captured(2);
        }
        return files;
    }

private slots:
    // Qt Test calls this once before the test functions. The display is held in a member because
    // the capture rows and the capture tool need it long after this returns.
    void initTestCase()
    {
        x = std::make_unique<XvfbSession>(XvfbSession::Options{800, 600, false});
        QVERIFY2(x->ok(), qPrintable(x->error()));
    }

    void loadsNoDesktopStack_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("prints");
        QTest::newRow("version") << QStringList{"--version"} << "Orvel ";
        QTest::newRow("help") << QStringList{"--help"} << "orvel capture";
        // Row order matters: this one stores maxSide, the next reads 640 back, and the full-screen
        // capture below is shrunk by it.
        QTest::newRow("defaults write") << QStringList{"defaults", "write", "maxSide", "--int", "640"} << "";
        QTest::newRow("defaults read") << QStringList{"defaults", "read", "maxSide"} << "640";
        // The 800x600 screen has its longer side brought down to 640, a factor of 0.8, so the
        // height becomes 480.
        QTest::newRow("capture, full screen") << QStringList{"capture", "--full-screen"} << ".jpg\n640×480";
        // An area of 200x100 is already within maxSide and keeps its size.
        QTest::newRow("capture, area") << QStringList{"capture", "--rect", "10,10,200,100"} << ".jpg\n200×100";
    }
    void loadsNoDesktopStack()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, prints);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes the glibc loader write a line to stderr for each file it loads, which is what
        // loadedBy parses.
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        p.setProcessEnvironment(env);
        p.start(binary(), args);
        QVERIFY(p.waitForStarted(10000));
        // Taken while the process is known to have started, since QProcess gives 0 once it has
        // ended.
        const qint64 pid = p.processId();
        QVERIFY(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(out.contains(prints), qPrintable(out));

        const QStringList files = loadedBy(pid, err);
        // Guards the loop below: if the loader output were missing or its format changed, the list
        // would be empty and the loop would pass without checking anything.
        QVERIFY2(files.contains(QStringLiteral("libQt6Core.so.6")), qPrintable(files.join(u' ')));
        // The pattern isn't anchored, so libQt6Gui matches libQt6Gui.so.6 as well as a full path
        // to it.
        static const QRegularExpression desktop(
            QStringLiteral("libQt6(Gui|Widgets|Network|Svg|DBus|XcbQpa)|libdbus-1|libwayland|libsodium|libarchive"
                           "|libGL|libxkbcommon|orvel-desktop"));
        for (const QString &file : files)
            QVERIFY2(!file.contains(desktop), qPrintable(file + QStringLiteral(" is loaded by orvel ") + args.join(u' ')));
    }

    // The capture tool on X11 starts without its Wayland routes and what
    // they bring (libdbus, libsystemd, libwayland, libspng).
    void toolLoadsNoWaylandRoutes()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel-capture")),
            {QStringLiteral("-x"), dir.filePath(QStringLiteral("screen.png"))});
        QVERIFY(p.waitForStarted(10000));
        const qint64 pid = p.processId();
        QVERIFY(p.waitForFinished(30000));
        const QByteArray err = p.readAllStandardError();
        QCOMPARE(p.exitCode(), 0);
        // Shows that the tool really took a picture, so the library list covers a whole capture
        // and not just an early exit.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("screen.png"))));
        const QStringList files = loadedBy(pid, err);
        // As with libQt6Core above, an expected library proves the list was read before the loop
        // looks for unwanted ones.
        QVERIFY2(files.contains(QStringLiteral("libxcb.so.1")), qPrintable(files.join(u' ')));
        static const QRegularExpression wayland(QStringLiteral("libdbus-1|libsystemd|libwayland|libspng|orvel-capture-wayland"));
        for (const QString &file : files)
            QVERIFY2(!file.contains(wayland), qPrintable(file + QStringLiteral(" is loaded by the capture tool on X11")));
    }

    // Without its desktop module beside it the program says what is missing;
    // the command line does not need it.
    void missingDesktopModule()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString alone = dir.filePath(QStringLiteral("orvel"));
        // QFile::copy carries the permissions over, so the copy can be executed. It is alone in a
        // fresh directory, with no desktop module next to it.
        QVERIFY(QFile::copy(binary(), alone));
        const Run tray = orvel(alone, {});
        QCOMPARE(tray.status, 1);
        QVERIFY2(tray.err.contains("cannot load") && tray.err.contains("orvel-desktop.so"), tray.err.constData());
        const Run version = orvel(alone, {QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QVERIFY(version.out.startsWith("Orvel "));
    }
};

QTEST_GUILESS_MAIN(CommandLineLibrariesTest)
#include "tst_commandlinelibraries.moc"
