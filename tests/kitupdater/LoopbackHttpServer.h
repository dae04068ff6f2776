// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 that answers GET requests from a table
// of routes (anything else is a 404), one request per connection.
class LoopbackHttpServer : public QObject {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Zero sends head and body together. With 20 and a body of five bytes, the body takes
        // about 100 ms after the head.
        int dribbleMs = 0; // the body one byte every so many milliseconds
    };

    LoopbackHttpServer()
    {
        // Without a port the system picks a free one, which url() reads back, so several servers
        // can run side by side.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Takes all waiting connections, in case more than one arrived before this ran.
            while (QTcpSocket *socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path));
    }
    // A second call for the same path replaces the first. The key is compared with the request
    // target as sent, including any query, and so begins with a slash.
    void route(const QString &path, Response response) { routes_.insert(path, std::move(response)); }
    int requests() const { return requests_; }
    // The path of every request, in the order they came.
    QStringList paths() const { return paths_; }

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may arrive in pieces, so they are gathered per socket until the blank line
            // that ends the head.
            QByteArray &request = pending_[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            ++requests_;
            // "GET /a HTTP/1.1" splits into three parts, of which the second, "/a", is the path. A
            // line without a space gives an empty path.
            const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
            const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
            paths_ << path;
            // `request` refers to this entry and must not be used from here on; the path was
            // copied out before.
            pending_.remove(socket);
            const Response response = routes_.value(path, Response{404, "not here", {}});
            QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " X\r\n";
            out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            out += "Connection: close\r\n";
            for (const auto &[name, value] : response.headers)
                out += name + ": " + value + "\r\n";
            out += "\r\n";
            if (response.dribbleMs > 0) {
                socket->write(out);
                // Shared because a lambda's own copies are const, while each tick has to shorten
                // what is left.
                auto rest = std::make_shared<QByteArray>(response.body);
                auto *timer = new QTimer(socket); // goes with the connection
                connect(timer, &QTimer::timeout, socket, [socket, timer, rest] {
                    socket->write(rest->left(1));
                    rest->remove(0, 1);
                    // An empty body also ends here, on the first tick.
                    if (rest->isEmpty()) {
                        timer->stop();
                        socket->disconnectFromHost();
                    }
                });
                timer->start(response.dribbleMs);
                return;
            }
            socket->write(out + response.body);
            // The socket closes only after the data still waiting has been written.
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QHash<QString, Response> routes_;
    QHash<QTcpSocket *, QByteArray> pending_;
    int requests_ = 0;
    QStringList paths_;
};
