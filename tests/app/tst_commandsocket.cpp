// SPDX-License-Identifier: MIT
// The running Orvel's command socket against neighbours that connect and
// never speak, past the program's file-descriptor limit: afterwards it still
// listens, a later command still reaches it, and its memory is back.
#include "PrivateSessionBus.h"
#include "ResidentMemory.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// Fills a running orvel's socket with silent connections until it starts dropping them, then
// checks that it still serves commands and gives its memory back. The short-lived commands and the
// long-running process share one environment(), so they read the same settings and meet at the
// same socket. The steps depend on their order: the memory baseline follows one finished command,
// the descriptor limit is derived from the live process, and the idle connections stay open until
// a drop has been seen.
QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

int openDescriptors(qint64 pid) { return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot).size()); }

// A neighbour's connection that says nothing.
int idleConnection(const QString &path)
{
    // Close-on-exec keeps a program started meanwhile from inheriting the connection, so closing
    // it here really ends it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The zero fill also terminates the path, because the copy below takes the name's bytes
    // without a NUL.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    // On success the descriptor belongs to the caller, who has to close it.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Whether the program has closed any of these connections.
bool droppedAny(const std::vector<int> &connections)
{
    std::vector<pollfd> watched;
    for (const int fd : connections)
        watched.push_back({fd, POLLIN, 0});
    // A zero timeout makes this a snapshot that can be retried in a loop; an error counts as
    // nothing dropped.
    if (::poll(watched.data(), nfds_t(watched.size()), 0) <= 0)
        return false;
    for (const pollfd &w : watched) {
        char byte;
        // Readable alone does not mean closed: only a recv of 0 is the peer's orderly end. Waiting
        // data would give 1, and an error -1, and neither counts as a drop.
        if ((w.revents & (POLLIN | POLLHUP)) && ::recv(w.fd, &byte, 1, MSG_DONTWAIT) == 0)
            return true;
    }
    return false;
}

} // namespace

class CommandSocketTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    // Holds the socket; both directories are deleted with the test object.
    QTemporaryDir runtime;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        // Otherwise a Qt platform chosen for the test run would carry over to orvel.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        return env;
    }
    // Runs one command to its end and returns its exit code, or -1 if it fails to start or takes
    // over 30 seconds; in that case out is left as it was.
    int orvel(const QStringList &args, QByteArray *out = nullptr) const
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(bin(QStringLiteral("orvel")), args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitCode();
    }

private slots:
    void idleNeighboursPastTheLimitTakeNothingAway()
    {
        QVERIFY(home.isValid() && runtime.isValid());
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Both settings are stored before the long-running process starts, so they are there from
        // its first moment.
        QCOMPARE(orvel({"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"}), 0);
        QCOMPARE(orvel({"defaults", "write", "pasteBehavior", "manual"}), 0);
        QProcess running;
        running.setProcessEnvironment(environment());
        running.start(bin(QStringLiteral("orvel")), {});
        QVERIFY(running.waitForStarted());
        const QString socket = QDir(runtime.path()).filePath(QStringLiteral("orvel.socket"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(socket), 20000);
        // Settled: one command carried out end to end.
        QByteArray said;
        QVERIFY2(orvel({"capture-screen"}, &said) == 0, said.constData());
        const qint64 pid = running.processId();
        const qint64 before = residentKiB(pid);

        // A few descriptors to spare, then many more neighbours than that.
        const int limit = openDescriptors(pid) + 12;
        // Applies the soft and hard limit to the live process: with 40 descriptors counted the
        // limit is 52, far below the 200 connections tried next.
        QCOMPARE(QProcess::execute(QStringLiteral("prlimit"),
                                   {QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--nofile=%1:%1").arg(limit)}),
                 0);
        std::vector<int> idle;
        for (int i = 0; i < 200; ++i)
            if (const int fd = idleConnection(socket); fd >= 0)
                idle.push_back(fd);
        // Guards the premise: unless more connections succeeded than the limit allows, the program
        // was never pushed past it.
        QVERIFY2(idle.size() > std::size_t(limit), qPrintable(QString::number(idle.size())));
        // Held until the program, out of descriptors, has dropped some of them.
        QTRY_VERIFY_WITH_TIMEOUT(droppedAny(idle), 20000);
        // A crash would close the connections too, so this tells a deliberate drop from a dead
        // process.
        QVERIFY2(running.state() == QProcess::Running, running.readAllStandardError().constData());
        for (const int fd : idle)
            ::close(fd);

        // Still listening, and a command still reaches the program.
        QVERIFY(QFileInfo::exists(socket));
        QVERIFY2(orvel({"capture-screen"}, &said) == 0, said.constData());
        if (residentMemoryTells()) {
            // Allows a tenth of growth in integer arithmetic, so 50000 kB before permits 55000. It
            // retries because memory may be given back some time after the connections close.
            QTRY_VERIFY2_WITH_TIMEOUT(residentKiB(pid) <= before * 11 / 10,
                                      qPrintable(QStringLiteral("%1 kB, %2 kB before").arg(residentKiB(pid)).arg(before)),
                                      20000);
        }
        running.terminate();
        QVERIFY(running.waitForFinished(10000));
    }
};

int main(int argc, char **argv)
{
    // Declared before the application and the test, so the bus and the display outlive both.
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{1280, 800, true});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    CommandSocketTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandsocket.moc"
