// SPDX-License-Identifier: MIT
#include "StallingX11Proxy.h"

#include <QByteArray>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Relays bytes between one X client and an X server on a thread of its own and stops forwarding
// the client's side at a chosen request. The constructor binds the first usable display number
// from 700 to 799 and then starts run(), which accepts one client, connects to the server and
// loops in poll. Client bytes gather in a buffer that completeUnits cuts at request borders, while
// server bytes go back unparsed. The destructor wakes the loop through a pipe and joins the thread
// before it closes the descriptors the thread polls.
sockaddr_un abstractAddress(int display, socklen_t &length)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(display);
    // The zero byte left at sun_path[0] marks an abstract name. Each byte within the length
    // belongs to such a name, so the length must be exact: "/tmp/.X11-unix/X700" counts 19 bytes
    // after that zero.
    std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    return address;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        // A write may take only part of the data, so the rest is offered again.
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// How many bytes of `buffer` make whole units to pass on: the connection
// setup first, then requests; stops before the stalling request.
std::size_t completeUnits(const QByteArray &buffer, char &byteOrder, std::uint8_t major, std::uint8_t minor,
                          bool &stall)
{
    std::size_t at = 0;
    const auto byteAt = [&buffer](std::size_t i) { return std::uint8_t(buffer[qsizetype(i)]); };
    // byteOrder doubles as the flag for a finished setup, so it has to outlive the call.
    const bool setupDone = byteOrder != 0;
    // The setup's first byte says how every number that follows is written.
    const bool little = (setupDone ? byteOrder : buffer.isEmpty() ? 0 : buffer[0]) == 'l';
    const auto card16 = [&](std::size_t i) {
        return little ? std::uint32_t(byteAt(i) | byteAt(i + 1) << 8) : std::uint32_t(byteAt(i) << 8 | byteAt(i + 1));
    };
    const auto card32 = [&](std::size_t i) {
        return little ? (card16(i) | card16(i + 2) << 16) : (card16(i) << 16 | card16(i + 2));
    };
    const std::size_t size = std::size_t(buffer.size());
    if (!setupDone) {
        if (size < 12)
            return 0;
        const auto pad = [](std::uint32_t n) { return (n + 3) & ~3u; };
        // Twelve fixed bytes, then the authorization name and data, each padded to a multiple of
        // 4: lengths 18 and 16 give 12 + 20 + 16 = 48.
        const std::size_t setup = 12 + pad(card16(6)) + pad(card16(8));
        if (size < setup)
            return 0;
        byteOrder = buffer[0];
        at = setup;
    }
    while (size - at >= 4) {
        // The length counts 4-byte units and includes the header.
        std::size_t length = std::size_t(card16(at + 2)) * 4;
        if (length == 0) { // BIG-REQUESTS: the length follows
            if (size - at < 8)
                break;
            length = std::size_t(card32(at + 4)) * 4;
        }
        // The opcodes are looked at before the request is complete, so its header is enough to
        // stall. The units before it are still counted and go out.
        if (byteAt(at) == major && byteAt(at + 1) == minor) {
            stall = true;
            break;
        }
        // An incomplete request waits for the next read; a length of 0 would never move `at` on.
        if (length == 0 || size - at < length)
            break;
        at += length;
    }
    return at;
}

} // namespace

StallingX11Proxy::StallingX11Proxy(const QString &serverDisplay, std::uint8_t major, std::uint8_t minor)
    : serverSocket_(QStringLiteral("/tmp/.X11-unix/X") + serverDisplay.mid(1)), major_(major), minor_(minor)
{
    if (::pipe2(wake_, O_CLOEXEC) != 0)
        return;
    for (int display = 700; display < 800 && listener_ < 0; ++display) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        socklen_t length = 0;
        const sockaddr_un address = abstractAddress(display, length);
        if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0 && ::listen(fd, 1) == 0) {
            listener_ = fd;
            display_ = QStringLiteral(":%1").arg(display);
        } else {
            ::close(fd);
        }
    }
    // Started last, since run() reads listener_ and the pipe without a lock.
    if (listener_ >= 0)
        thread_ = std::thread([this] { run(); });
}

StallingX11Proxy::~StallingX11Proxy()
{
    if (thread_.joinable()) {
        const char stop = 1;
        writeAll(wake_[1], &stop, 1);
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0)
            ::close(fd);
}

void StallingX11Proxy::run()
{
    pollfd waiting[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A wake-up before any client came ends the thread here.
    if (::poll(waiting, 2, -1) <= 0 || !(waiting[0].revents & POLLIN))
        return;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = serverSocket_.toLocal8Bit();
    // The real server is reached by its socket file, so the path starts at offset 0.
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    if (client < 0 || ::connect(server, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        for (int fd : {client, server})
            if (fd >= 0)
                ::close(fd);
        return;
    }
    QByteArray pending;
    char byteOrder = 0; // known once the setup went through
    bool stall = false;
    char chunk[65536];
    for (;;) {
        // Once stalled, the client is no longer polled for input: its unread bytes would make poll
        // return at once each time. Hangups and errors are reported even so.
        pollfd fds[3] = {{client, short(stall ? 0 : POLLIN), 0}, {server, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0 || fds[2].revents)
            break;
        if (stall && (fds[0].revents & (POLLHUP | POLLERR)))
            break; // the client is gone
        if (fds[1].revents) {
            const ssize_t n = ::read(server, chunk, sizeof chunk);
            if (n <= 0 || !writeAll(client, chunk, std::size_t(n)))
                break;
        }
        if (!stall && fds[0].revents) {
            const ssize_t n = ::read(client, chunk, sizeof chunk);
            if (n <= 0)
                break;
            pending.append(chunk, n);
            const std::size_t whole = completeUnits(pending, byteOrder, major_, minor_, stall);
            if (!writeAll(server, pending.constData(), whole))
                break;
            // What stays is a partial request or the one being held back.
            pending.remove(0, qsizetype(whole));
            if (stall)
                stalled_ = true;
        }
    }
    ::close(client);
    ::close(server);
}
