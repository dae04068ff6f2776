// SPDX-License-Identifier: MIT
// The running Orvel's clipboard under a flood of hostile MULTIPLE requests
// from another X client: the shortcut's capture must still land at once, the
// flood's requests be answered, and the program's memory come back down.
#include "PrivateSessionBus.h"
#include "ReadToEnd.h"
#include "ResidentMemory.h"
#include "SelectionFlood.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

// The reference screen the capture benches use.
const QString referenceScreen = QStringLiteral(ORVEL_SHARED_DIR "/bench/screen-2880x1800.png");

// Resident memory of a process, in KiB; 0 when it cannot be read.
// The image/png a browser would paste: it makes the clipboard's PNG, once.
bool readPng()
{
    const Read read = readToEnd(QStringLiteral("xclip"), {"-selection", "clipboard", "-o", "-t", "image/png"});
    return read.exitCode == 0 && read.out.startsWith("\x89PNG");
}

} // namespace

class ClipboardFloodTest : public QObject {
    Q_OBJECT
    XvfbSession &x;

public:
    explicit ClipboardFloodTest(XvfbSession &session) : x(session) {}

private slots:
    void captureLandsDuringFlood()
    {
        QTemporaryDir home, runtime;
        QVERIFY(home.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        const auto orvel = [&](QProcess &p, const QStringList &args) {
            p.setProcessEnvironment(env);
            p.start(bin(QStringLiteral("orvel")), args);
        };
        const auto say = [&](const QStringList &args) {
            QProcess p;
            orvel(p, args);
            return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QVERIFY(say({"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"}));
        QVERIFY(say({"defaults", "write", "pasteMode", "imageJPEG"}));
        QVERIFY(say({"defaults", "write", "pasteBehavior", "manual"}));

        QProcess picture, resident;
        const auto stopAll = qScopeGuard([&] {
            for (QProcess *p : {&resident, &picture}) {
                p->terminate();
                if (!p->waitForFinished(10000)) {
                    p->kill();
                    p->waitForFinished();
                }
            }
        });
        // The reference screen edge to edge, as the benches show it; without
        // it (a checkout on its own), the plain screen of the same size.
        if (QFileInfo::exists(referenceScreen)) {
            picture.start(QStringLiteral("display"),
                          {"-geometry", "+0+0", "-immutable", "-borderwidth", "0", referenceScreen});
            QVERIFY(picture.waitForStarted());
            QVERIFY(x.run(QStringLiteral("xdotool"), {"search", "--sync", "--onlyvisible", "--name", "screen-2880x1800"},
                          nullptr, 30000));
        } else {
            qWarning("no %s: the plain screen is captured", qPrintable(referenceScreen));
        }

        orvel(resident, {});
        QVERIFY(resident.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QDir(runtime.path()).filePath(QStringLiteral("orvel.socket"))), 20000);

        // A capture on the clipboard, its PNG made by a reader. Twice: the
        // program's memory grows at its second capture (the allocator keeps
        // what the first freed) and stays there; that is its level.
        QString firstFile;
        for (int i = 0; i < 2; ++i) {
            QProcess first;
            orvel(first, {"capture-screen"});
            QVERIFY(first.waitForFinished(30000));
            QCOMPARE(first.exitCode(), 0);
            firstFile = QString::fromUtf8(first.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(QFileInfo::exists(firstFile), qPrintable(firstFile));
            QVERIFY(readPng());
        }
        const qint64 before = residentKiB(resident.processId());
        QVERIFY(before > 0);

        SelectionFlood flood({});
        QVERIFY(flood.ok());
        QTRY_VERIFY_WITH_TIMEOUT(flood.sent() >= 3, 10000);

        // The full-screen shortcut's command, pressed in the middle of it.
        QProcess second;
        QElapsedTimer took;
        took.start();
        orvel(second, {"capture-screen"});
        const bool inTime = second.waitForFinished(3000);
        if (!inTime) // only to tell how late it came
            second.waitForFinished(120000);
        const qint64 ms = took.elapsed();
        qInfo("capture during the flood: %lld ms; flood so far: %d sent, %d answered, longest wait %lld ms", ms,
              flood.sent(), flood.answered(), qint64(flood.longestWait().count()));
        QVERIFY2(inTime, qPrintable(QStringLiteral("the capture landed after %1 ms, 3000 allowed").arg(ms)));
        QCOMPARE(second.exitCode(), 0);
        const QString secondFile = QString::fromUtf8(second.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(QFileInfo::exists(secondFile) && secondFile != firstFile, qPrintable(secondFile));

        // The shortcut itself, pressed as the flood goes on: its capture is
        // stored, whole, within the same 3 s.
        const QDir captures(home.filePath(QStringLiteral("Pictures/Orvel")));
        const QStringList stored = captures.entryList({QStringLiteral("*.jpg")}, QDir::Files);
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "ctrl+alt+super+5"}));
        took.restart();
        const auto pressedOne = [&] {
            QStringList now = captures.entryList({QStringLiteral("*.jpg")}, QDir::Files);
            for (const QString &old : stored)
                now.removeOne(old);
            return now.size() == 1 && !QImage(captures.filePath(now.first())).isNull();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(pressedOne(), qPrintable(QStringLiteral("flood: %1 sent").arg(flood.sent())), 3000);
        qInfo("shortcut during the flood: stored in %lld ms", qint64(took.elapsed()));

        // Several full requests, every one answered.
        QTRY_VERIFY_WITH_TIMEOUT(flood.sent() >= 10, 60000);
        flood.stop(std::chrono::seconds(30));
        QTRY_VERIFY_WITH_TIMEOUT(flood.finished(), 40000);
        qInfo("flood: %d requests of 32768 pairs, %d answered, longest wait %lld ms", flood.sent(), flood.answered(),
              qint64(flood.longestWait().count()));
        QCOMPARE(flood.answered(), flood.sent());

        // The clipboard still serves, and what the flood cost is given back.
        QVERIFY(readPng());
        const qint64 bound = before + before * 20 / 100;
        qint64 after = 0;
        const bool settled = QTest::qWaitFor([&] { return (after = residentKiB(resident.processId())) <= bound; }, 20000);
        qInfo("resident memory: %lld KiB before the flood, %lld KiB after", before, after);
        if (residentMemoryTells())
            QVERIFY2(settled, qPrintable(QStringLiteral("%1 KiB after, %2 KiB before").arg(after).arg(before)));
        QCOMPARE(resident.state(), QProcess::Running);
    }
};

int main(int argc, char **argv)
{
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{2880, 1800, false});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    ClipboardFloodTest test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboard_flood.moc"
