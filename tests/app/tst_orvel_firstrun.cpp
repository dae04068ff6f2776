// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// What a new user meets when Orvel cannot run where it was started.
class OrvelFirstRunTest : public QObject {
    Q_OBJECT

    struct Run {
        // -1 when the program did not finish in time, which no row expects.
        int status;
        QString out, err;
    };
    // Runs orvel with no display of either kind, whatever the test's own session has, and collects
    // its exit code and both streams.
    Run orvel(const QStringList &args, const QMap<QString, QString> &extra = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Applied after the removals, so a row can put WAYLAND_DISPLAY back with a value of its
        // own.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel")), args);
        if (!p.waitForFinished(20000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void cases_data()
    {
        QTest::addColumn<QStringList>("args");
        // Empty leaves WAYLAND_DISPLAY unset.
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        // The statuses tell the outcomes apart: 3 for no usable display, 2 for an unknown command
        // or action, 1 for an option the parser refuses, 0 for help and version.
        QTest::newRow("no display") << QStringList{} << QString() << 3 << "no display";
        QTest::newRow("settings, no display") << QStringList{"settings"} << QString() << 3 << "no display";
        QTest::newRow("Wayland, no compositor") << QStringList{} << "orvel-no-such-compositor" << 3
                                                << "cannot reach the Wayland compositor";
        QTest::newRow("help") << QStringList{"--help"} << QString() << 0 << "orvel settings";
        // Help has to work without a display, even for a command that captures the screen.
        QTest::newRow("capture help, no display")
            << QStringList{"capture", "--help"} << QString() << 0 << "without a compositing manager";
        QTest::newRow("version") << QStringList{"--version"} << QString() << 0 << "Orvel ";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << QString() << 2 << "unknown command";
        QTest::newRow("version, short") << QStringList{"-v"} << QString() << 0 << "Orvel ";
        // An option is the parser's to refuse, before any display is asked for;
        // a command's own options are the command's.
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QString() << 1 << "orvel: ";
        // Same run as the row above; each row looks for one piece of text, so the prefix and the
        // option's name take two.
        QTest::newRow("unknown option names it") << QStringList{"--frobnicate"} << QString() << 1 << "frobnicate";
        QTest::newRow("unknown short option") << QStringList{"-y"} << QString() << 1 << "'y'";
        QTest::newRow("option after the command is the command's")
            << QStringList{"defaults", "--frobnicate"} << QString() << 2 << "unknown action --frobnicate";
    }

    void cases()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, wayland);
        QFETCH(int, status);
        QFETCH(QString, says);
        QMap<QString, QString> extra;
        if (!wayland.isEmpty())
            extra.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
        const Run r = orvel(args, extra);
        QCOMPARE(r.status, status);
        // Success has to speak on stdout and failure on stderr, so a message on the wrong stream
        // fails the row.
        const QString text = status == 0 ? r.out : r.err;
        QVERIFY2(text.contains(says), qPrintable(text));
    }

    // The help names the captures folder where it really is: the Pictures
    // folder of the user's XDG folders, with ~ for the home folder.
    void helpNamesTheCapturesFolder_data()
    {
        QTest::addColumn<QString>("picturesLine"); // in user-dirs.dirs; empty: no such file
        QTest::addColumn<QString>("says");
        QTest::newRow("no XDG folders") << QString() << "compact JPEG in ~/Pictures/Orvel and";
        // $HOME reaches the file unexpanded; orvel itself has to resolve it and then shorten the
        // result to ~.
        QTest::newRow("Pictures elsewhere in the home")
            << "XDG_PICTURES_DIR=\"$HOME/Images\"" << "compact JPEG in ~/Images/Orvel and";
        // A folder outside the home has no ~ form, so the full path is expected.
        QTest::newRow("Pictures outside the home")
            << "XDG_PICTURES_DIR=\"/srv/shots\"" << "compact JPEG in /srv/shots/Orvel and";
    }
    void helpNamesTheCapturesFolder()
    {
        QFETCH(QString, picturesLine);
        QFETCH(QString, says);
        QTemporaryDir config;
        QVERIFY(config.isValid());
        // Without the file, orvel has to fall back to Pictures in the home.
        if (!picturesLine.isEmpty()) {
            // The file object ends with this block, which flushes and closes it before orvel
            // starts and reads it.
            QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write(picturesLine.toUtf8() + '\n');
        }
        // Only the configuration folder is replaced; HOME stays that of whoever runs the test, and
        // ~ in the expected text stands for it.
        const Run r = orvel({QStringLiteral("--help")}, {{QStringLiteral("XDG_CONFIG_HOME"), config.path()}});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains(says), qPrintable(r.out));
        // Naming the folder in the help must not create it. The look is at the real home, since
        // HOME was not replaced.
        QVERIFY(!QDir(QDir::home().filePath(QStringLiteral("Images/Orvel"))).exists());
    }
};

// The test process needs no display of its own, so these cases also run where there is none.
QTEST_GUILESS_MAIN(OrvelFirstRunTest)
#include "tst_orvel_firstrun.moc"
