// SPDX-License-Identifier: MIT
#include "SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>

namespace orvel {

namespace {

// Hands the request over; false when nobody answers on the socket.
bool handOver(const QString &socket, const QByteArray &request, QByteArray *answer, int answerMs)
{
    QLocalSocket client;
    client.connectToServer(socket);
    if (!client.waitForConnected(500))
        return false;
    client.write(request + '\n');
    if (!client.waitForBytesWritten(1000))
        return false;
    if (answer) {
        // One deadline covers the whole answer: each wait gets only what remains, so with 3000 ms
        // and a first piece after 1000, the next wait lasts at most 2000.
        const QDeadlineTimer deadline(answerMs);
        while (client.state() == QLocalSocket::ConnectedState && !deadline.hasExpired()
               && client.waitForReadyRead(int(deadline.remainingTime())))
            *answer += client.readAll();
        *answer += client.readAll();
    }
    // True means the request was written; the answer may still be empty or cut short by the
    // deadline.
    return true;
}

} // namespace

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {}

QString SingleInstance::socketPath() const { return QDir(folder_).filePath(QStringLiteral("orvel.socket")); }

bool SingleInstance::tryLock()
{
    // The file is opened once and kept across claim()'s retries. With O_NOFOLLOW, a symbolic link
    // at that name makes the open fail.
    if (!lock_) {
        const QByteArray path = QFile::encodeName(QDir(folder_).filePath(QStringLiteral("orvel.lock")));
        lock_ = UniqueFd(::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!lock_) {
            problem_ = QStringLiteral("cannot open %1: %2").arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // LOCK_NB returns at once instead of blocking, so claim() can try the socket. False with lock_
    // set means the lock was not obtained; false with lock_ empty means the open failed.
    return ::flock(lock_.get(), LOCK_EX | LOCK_NB) == 0;
}

SingleInstance::Outcome SingleInstance::claim(const QByteArray &request, QByteArray *answer, int answerMs)
{
    const QDeadlineTimer patience(10000);
    for (;;) {
        if (tryLock())
            return Outcome::first;
        if (!lock_)
            return Outcome::failed;
        if (handOver(socketPath(), request, answer, answerMs)) {
            lock_.reset();
            return Outcome::handedOver;
        }
        // Checked only after a failed hand-over, so at least one is tried.
        if (patience.hasExpired()) {
            problem_ = QStringLiteral("another Orvel holds %1 but does not answer on %2")
                           .arg(QDir(folder_).filePath(QStringLiteral("orvel.lock")), socketPath());
            return Outcome::failed;
        }
        // A missing socket can refuse at once; without this pause the loop would spin.
        QThread::msleep(50);
    }
}

} // namespace orvel
