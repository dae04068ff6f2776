// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// The browsers' side of the test on 127.0.0.1: serves the paste page and
// collects what the page reports of each paste (POST /report) and of its
// start (POST /ready).
class ReportServer : public QObject {
public:
    explicit ReportServer(QByteArray page) : page_(std::move(page))
    {
        // No port is given, so the system picks a free one and pageUrl() reads it back.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QUrl pageUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort())); }
    // Grows in order of arrival. A test notes the size before a paste and then reads the entry at
    // that index.
    QList<QJsonObject> reports;
    QList<QByteArray> ready; // the user agent of each page that loaded

private:
    void serve(QTcpSocket *socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // A request may arrive in several pieces. They are gathered per socket until the blank
            // line, and then the whole body, are there.
            QByteArray &request = pending_[socket];
            request += socket->readAll();
            const qsizetype end = request.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = request.left(end);
            qsizetype length = 0;
            // Splitting at the line feed leaves a carriage return on each line, which trimmed()
            // removes. The header name has 15 characters with its colon; without this header the
            // length stays 0.
            for (const QByteArray &line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            // With the blank line at 100 and a body of 20 bytes, 124 bytes are needed.
            if (request.size() < end + 4 + length)
                return;
            const QByteArray body = request.mid(end + 4, length);
            const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
            const QByteArray method = first.value(0), path = first.value(1);
            // This ends the life of what `request` refers to, so head and body were copied out
            // before.
            pending_.remove(socket);

            // The blank line that ends the headers is still missing here; each branch below adds
            // it.
            QByteArray reply = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n";
            if (method == "GET" && path == "/") {
                reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                        "Content-Length: " + QByteArray::number(page_.size()) + "\r\n";
                reply += "Connection: close\r\n\r\n" + page_;
            } else {
                if (method == "POST" && path == "/report")
                    reports << QJsonDocument::fromJson(body).object();
                else if (method == "POST" && path == "/ready")
                    ready << body;
                else
                    reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n";
                reply += "Connection: close\r\n\r\n";
            }
            socket->write(reply);
            // Closes only after the reply is written; the disconnect then deletes the socket.
            socket->disconnectFromHost();
        });
    }

    QByteArray page_;
    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> pending_;
};
