// SPDX-License-Identifier: MIT
#include "SwayIpc.h"

#include "SwayTree.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace orvel {

namespace {

using Clock = std::chrono::steady_clock;

// Carries requests to sway and events back over Unix sockets. The free functions connect, wait,
// send and receive whole messages against one deadline, and exchange() joins them into a request
// and its reply. SwayIpc::request() sits on exchange() and keeps its socket between calls, while
// tree(), outputs(), seats() and runCommand() check the shape of the JSON it returns.
// SwayEventStream uses exchange() once to subscribe on a socket of its own, then leaves reading to
// a notifier that runs readEvents() from the event loop.
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
// Six magic bytes, four of length and four of type: 14 in all.
constexpr int headerSize = sizeof magic + 8;
// Far above any tree a desktop holds; a length past it means the stream is garbled.
constexpr std::uint32_t largestPayload = 64u << 20;

UniqueFd connectTo(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    // A path that fills sun_path is refused too, since the zeroed address must keep at least one
    // terminating zero after the copied name.
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path)
        return {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return {};
    // Non-blocking from here on: every wait is a poll with the time left.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return {};
    return fd;
}

// True means the descriptor is ready or in error; the send or recv that follows tells which. The
// time left is worked out anew on each round, so interrupting signals cannot stretch the wait past
// the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, int(left));
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
}

bool writeAll(int fd, const QByteArray &data, Clock::time_point deadline)
{
    qsizetype done = 0;
    while (done < data.size()) {
        // A send may take only part of the data, so `done` marks where the next one starts.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the process.
        const ssize_t n = ::send(fd, data.constData() + done, std::size_t(data.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, deadline))
                return false;
        } else {
            return false;
        }
    }
    return true;
}

// Never asks for more than `size` bytes, so whatever follows in the stream, such as an event right
// behind a reply, stays in the socket for the next reader. A size of zero succeeds at once.
bool readExactly(int fd, char *into, std::size_t size, Clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::recv(fd, into + done, size - done, 0);
        if (n > 0) {
            done += std::size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLIN, deadline))
                return false;
        } else {
            return false; // closed, or broken
        }
    }
    return true;
}

// For example, subscribing with the 20-byte payload ["window","binding"] gives 14 + 20 = 34 bytes,
// with 20 in the length field.
QByteArray message(std::uint32_t type, const QByteArray &payload)
{
    QByteArray out(magic, sizeof magic);
    const std::uint32_t length = std::uint32_t(payload.size());
    out.append(reinterpret_cast<const char *>(&length), 4);
    out.append(reinterpret_cast<const char *>(&type), 4);
    return out + payload;
}

// The length and type of a header; nothing when it is not one.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parseHeader(const char *header)
{
    if (std::memcmp(header, magic, sizeof magic) != 0)
        return std::nullopt;
    std::uint32_t length = 0, type = 0;
    // Copied rather than read through a pointer cast, as the fields start at offsets 6 and 10 of a
    // char buffer, which need not be aligned for 32-bit reads.
    std::memcpy(&length, header + sizeof magic, 4);
    std::memcpy(&type, header + sizeof magic + 4, 4);
    if (length > largestPayload)
        return std::nullopt;
    return std::pair{length, type};
}

// One reply of the given type, read whole before the deadline.
std::optional<QByteArray> exchange(int fd, std::uint32_t type, const QByteArray &payload, int timeoutMs)
{
    // One deadline covers the write, the header and the body, so a reply that trickles in cannot
    // earn a new timeout with each piece.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (!writeAll(fd, message(type, payload), deadline))
        return std::nullopt;
    char header[headerSize];
    if (!readExactly(fd, header, sizeof header, deadline))
        return std::nullopt;
    const auto parsed = parseHeader(header);
    // A reply carries the type of its request; another type means the two sides are out of step,
    // and the caller must give up the connection.
    if (!parsed || parsed->second != type)
        return std::nullopt;
    QByteArray body(qsizetype(parsed->first), Qt::Uninitialized);
    if (!readExactly(fd, body.data(), std::size_t(body.size()), deadline))
        return std::nullopt;
    return body;
}

} // namespace

SwayIpc::SwayIpc(QString socketPath, int timeoutMs) : socketPath_(std::move(socketPath)), timeoutMs_(timeoutMs) {}

SwayIpc::~SwayIpc() = default;

// Blocks the calling thread for up to timeoutMs_ once connected. The socket is kept after a good
// exchange and reused by the next request.
std::optional<QJsonDocument> SwayIpc::request(std::uint32_t type, const QByteArray &payload)
{
    if (!hasSocket())
        return std::nullopt;
    // One new connection per failure: sway may have restarted on the same path.
    if (!socket_)
        socket_ = connectTo(socketPath_);
    if (!socket_)
        return std::nullopt;
    const std::optional<QByteArray> body = exchange(socket_.get(), type, payload, timeoutMs_);
    if (!body) {
        socket_.reset();
        return std::nullopt;
    }
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(*body, &error);
    // The socket survives a reply that is not valid JSON: it was read to its end, so the next
    // reply still starts at a header.
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

std::optional<QJsonObject> SwayIpc::tree()
{
    const auto document = request(SwayMessage::getTree);
    if (!document || !document->isObject())
        return std::nullopt;
    return document->object();
}

std::optional<QJsonArray> SwayIpc::outputs()
{
    const auto document = request(SwayMessage::getOutputs);
    if (!document || !document->isArray())
        return std::nullopt;
    return document->array();
}

std::optional<QJsonArray> SwayIpc::seats()
{
    const auto document = request(SwayMessage::getSeats);
    if (!document || !document->isArray())
        return std::nullopt;
    return document->array();
}

bool SwayIpc::runCommand(const QString &command)
{
    const auto document = request(SwayMessage::runCommand, command.toUtf8());
    if (!document || !document->isArray() || document->array().isEmpty())
        return false;
    // sway answers with one result for each command. A result without "success" reads as false,
    // and one failure fails the line even if other commands ran.
    for (const QJsonValue &result : document->array())
        if (!result.toObject().value(QStringLiteral("success")).toBool())
            return false;
    return true;
}

QStringList SwayIpc::focusedProgramNames()
{
    const std::optional<QJsonObject> root = tree();
    if (!root)
        return {};
    const std::optional<QJsonObject> view = SwayTree::focusedView(*root);
    return view ? SwayTree::programNames(*view) : QStringList{};
}

// Subscribes synchronously, then hands the socket to the event loop. Any failure returns before
// socket_ is set, so callers learn of it from isOpen(). The handler is not called from here:
// events arriving right after the reply wait in the socket until the notifier fires.
SwayEventStream::SwayEventStream(const QString &socketPath, const QStringList &events, Handler handler,
                                 int timeoutMs)
    : handler_(std::move(handler))
{
    UniqueFd socket = connectTo(socketPath);
    if (!socket)
        return;
    const QByteArray names = QJsonDocument(QJsonArray::fromStringList(events)).toJson(QJsonDocument::Compact);
    const std::optional<QByteArray> reply = exchange(socket.get(), SwayMessage::subscribe, names, timeoutMs);
    if (!reply || !QJsonDocument::fromJson(*reply).object().value(QStringLiteral("success")).toBool())
        return;
    socket_ = std::move(socket);
    notifier_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
}

// Clearing the flag first tells a readEvents() still on the call stack, whose handler destroyed
// this stream, not to go on.
SwayEventStream::~SwayEventStream()
{
    *alive_ = false;
    close();
}

void SwayEventStream::close()
{
    if (notifier_) {
        // This may run inside the notifier's own signal.
        notifier_->setEnabled(false);
        // Deleting the notifier here could pull it from under its own signal, so deletion waits
        // for the event loop. It is already disabled by then and no longer watches a descriptor
        // that is about to be closed.
        notifier_.release()->deleteLater();
    }
    socket_.reset();
    pending_.clear();
}

// Drains the socket into pending_ until recv would block, cuts complete messages off its front,
// then calls the handler in order of arrival.
void SwayEventStream::readEvents()
{
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(socket_.get(), buffer, sizeof buffer, 0);
        if (n > 0) {
            pending_.append(buffer, qsizetype(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // A return of 0, the peer having closed, ends up here as well as real errors.
        close(); // sway went away
        return;
    }
    // Every whole message first, then the handlers.
    std::vector<std::pair<std::uint32_t, QJsonObject>> events;
    while (pending_.size() >= headerSize) {
        const auto parsed = parseHeader(pending_.constData());
        // Without a valid header there is no telling where the next message starts, so the stream
        // cannot be picked up again.
        if (!parsed) {
            close();
            return;
        }
        const qsizetype whole = headerSize + qsizetype(parsed->first);
        // With a payload length of 20 a message takes 34 bytes; if only 30 are here, they stay in
        // pending_ for the next call.
        if (pending_.size() < whole)
            break;
        const QJsonDocument document = QJsonDocument::fromJson(pending_.mid(headerSize, whole - headerSize));
        pending_.remove(0, whole);
        // Anything without the event bit is dropped, its bytes already removed.
        if (parsed->second & SwayMessage::eventBit)
            events.emplace_back(parsed->second, document.object());
    }
    // A handler may destroy the stream: keep what the loop needs apart from it.
    const std::shared_ptr<bool> alive = alive_;
    const Handler handler = handler_;
    for (const auto &[type, payload] : events) {
        handler(type, payload);
        // After a handler has destroyed the stream no member may be touched; `alive` and `handler`
        // are local copies and outlive it.
        if (!*alive)
            return;
    }
}

} // namespace orvel
