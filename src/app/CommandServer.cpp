// SPDX-License-Identifier: MIT
#include "CommandServer.h"

#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvel {

// Serves a Unix-domain socket and hands the handler one newline-terminated line from each client.
// listen() binds the socket and arms a notifier, acceptAll() empties the queue whenever that
// fires, and take() wraps each descriptor in a QLocalSocket that gathers its line. Everything runs
// as event-loop callbacks on this object's thread, so the client count needs no lock, and nothing
// is accepted until that loop runs.
CommandServer::CommandServer(Handler handler, Limits limits) : handler_(std::move(handler)), limits_(limits) {}

CommandServer::~CommandServer() = default;

bool CommandServer::listen(const QString &path, QString &why)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The equal case is refused too, to keep a byte for the terminating zero: with a 108-byte
    // sun_path the longest name is 107 bytes.
    if (std::size_t(name.size()) >= sizeof address.sun_path) {
        why = QStringLiteral("the path is too long for a socket");
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    // A crashed run's socket file; the instance lock says nobody uses it.
    ::unlink(name.constData());
    // Made owner-only from the start: no moment when others may connect.
    const mode_t previous = ::umask(0077);
    const bool bound = fd && ::bind(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::umask(previous);
    if (!bound || ::listen(fd.get(), SOMAXCONN) != 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    listening_ = std::move(fd);
    notifier_ = new QSocketNotifier(listening_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    return true;
}

void CommandServer::acceptAll()
{
    for (;;) {
        // Accepted sockets do not inherit these flags from the listening one on Linux, so they are
        // asked for again.
        const int fd = ::accept4(listening_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            take(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The connection waits in the queue meanwhile; the socket stays.
            notifier_->setEnabled(false);
            // The notifier would keep firing while a connection waits, hence the pause with it
            // switched off.
            QTimer::singleShot(limits_.pauseMs, this, [this] {
                notifier_->setEnabled(true);
                acceptAll();
            });
        }
        return; // EAGAIN: the queue is empty
    }
}

void CommandServer::take(int fd)
{
    if (held_ >= limits_.clients) {
        ::close(fd);
        return;
    }
    auto *client = new QLocalSocket(this);
    if (!client->setSocketDescriptor(fd)) {
        ::close(fd);
        delete client;
        return;
    }
    // Counted only once the socket owns the descriptor; the early returns above leave the count
    // untouched, so each increment has its one decrement on destruction.
    ++held_;
    connect(client, &QObject::destroyed, this, [this] { --held_; });
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    // A line not sent in time drops the client; once sent, the handler keeps it.
    auto *deadline = new QTimer(client);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, client, [client] { client->abort(); client->deleteLater(); });
    deadline->start(limits_.commandMs);
    connect(client, &QLocalSocket::readyRead, client, [this, client, deadline] {
        if (!deadline->isActive())
            return; // its line is in already
        // Peeking leaves a partial line buffered for the next readyRead. The extra byte is for the
        // newline: with a limit of 256, a newline at index 256 still passes, while 257 bytes
        // without one drop the client.
        const qsizetype end = client->peek(limits_.lineBytes + 1).indexOf('\n');
        if (end < 0) {
            if (client->bytesAvailable() > limits_.lineBytes) {
                client->abort();
                client->deleteLater();
            }
            return;
        }
        // Stopped before the handler runs, since the idle timer is also the mark that keeps later
        // bytes from reaching the handler as a second request.
        deadline->stop();
        const QByteArray line = client->read(end + 1).chopped(1);
        handler_(line, client);
    });
}

} // namespace orvel
