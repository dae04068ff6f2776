// SPDX-License-Identifier: MIT
#include "StatusServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// Gives the phrase that follows the status code on the status line. Codes without a case of their
// own, such as 201, 403 or 500 in the tests, go out as "Status", so a client under test has to go
// by the number.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 404: return "Not Found";
    default: return "Status";
    }
}

} // namespace

StatusServer::Answer StatusServer::http(int status, const QByteArray &body, const QList<QByteArray> &headers)
{
    // The status line and headers are put together by hand, each ending in CRLF, so a caller's
    // header must come without its line ending.
    QByteArray raw = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    for (const QByteArray &header : headers)
        raw += header + "\r\n";
    // 204 and 304 carry no body and no length.
    if (status != 204 && status != 304)
        raw += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The blank line ends the headers even when the body is empty. onConnection() looks for this
    // same mark to tell where a dribbled body begins.
    raw += "Connection: close\r\n\r\n" + body;
    return {raw, false};
}

StatusServer::Answer StatusServer::json(const QByteArray &body)
{
    return http(200, body, {"Content-Type: application/json"});
}

StatusServer::Answer StatusServer::unsized(int status, const QByteArray &body)
{
    return {"HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\nConnection: close\r\n\r\n" + body,
            false};
}

StatusServer::Answer StatusServer::dribble(const QByteArray &body, int intervalMs)
{
    Answer answer = json(body);
    answer.dribbleMs = intervalMs;
    return answer;
}

StatusServer::Answer StatusServer::silence() { return {{}, true}; }
StatusServer::Answer StatusServer::hangUp() { return {{}, false}; }

StatusServer::StatusServer(const QHostAddress &address)
{
    connect(&server_, &QTcpServer::newConnection, this, &StatusServer::onConnection);
    // Port 0 lets the system pick a free port, so that servers in parallel runs do not collide.
    // The number is known only once listen() has returned.
    server_.listen(address, 0);
    // Seeding a 404 keeps answers_ from being empty, which onConnection() relies on when it calls
    // first(). answer() ignores an empty list for the same reason.
    answers_ << http(404, {});
}

QString StatusServer::origin() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void StatusServer::answer(const QList<Answer> &answers)
{
    if (!answers.isEmpty())
        answers_ = answers;
}

void StatusServer::onConnection()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        ++connections;
        socket->setParent(this);
        // A request may arrive in several pieces. The shared buffer collects them across readyRead
        // signals until the blank line shows up, and it lives as long as the lambda that holds it.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->clear();
            Request request;
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            requests << request;
            // Takes answers off the front until one is left, then repeats that one. With {302,
            // 200}, the first request gets the 302 and every later one the 200.
            const Answer answer = answers_.size() > 1 ? answers_.takeFirst() : answers_.first();
            emit requestReceived();
            if (answer.silent)
                return;
            QByteArray raw = answer.raw;
            // Filled in when sending, because the port is not known to the static builders.
            // Content-Length has been worked out by then, so the placeholder belongs in headers.
            raw.replace("{port}", QByteArray::number(port()));
            if (answer.dribbleMs > 0) {
                const qsizetype headerEnd = raw.indexOf("\r\n\r\n") + 4;
                socket->write(raw.left(headerEnd));
                auto rest = std::make_shared<QByteArray>(raw.mid(headerEnd));
                auto *timer = new QTimer(socket); // goes with the connection
                // With the socket as context, no tick can reach this lambda after the socket is
                // gone.
                connect(timer, &QTimer::timeout, socket, [this, socket, timer, rest] {
                    socket->write(rest->left(1));
                    ++bytesDribbled;
                    rest->remove(0, 1);
                    if (rest->isEmpty()) {
                        timer->stop();
                        socket->disconnectFromHost();
                    }
                });
                timer->start(answer.dribbleMs);
                return;
            }
            socket->write(raw);
            // Closes once the pending bytes are written. For hangUp() there are none, so the
            // client sees the connection end without a reply.
            socket->disconnectFromHost();
        });
    }
}
