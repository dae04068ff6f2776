// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QTcpServer>

// A small HTTP/1.1 server on the loopback that records each request and
// answers as the test says. It doubles as an HTTP proxy: whatever arrives,
// CONNECT included, is recorded and answered the same way.
class StatusServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    // What to send back for one request. In `raw`, "{port}" stands for the server's port.
    struct Answer {
        QByteArray raw;
        bool silent = false; // keep the connection open and say nothing
        int dribbleMs = 0;   // send the body one byte every so many milliseconds
    };
    static Answer http(int status, const QByteArray &body, const QList<QByteArray> &headers = {});
    static Answer json(const QByteArray &body);
    // The body ends where the connection does: no Content-Length.
    static Answer unsized(int status, const QByteArray &body);
    // A 200 whose announced body comes one byte per `intervalMs`.
    static Answer dribble(const QByteArray &body, int intervalMs);
    static Answer silence();
    static Answer hangUp();

    explicit StatusServer(const QHostAddress &address = QHostAddress::LocalHost);
    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QString origin() const;

    // Answers in order; the last one is repeated for every further request.
    void answer(const QList<Answer> &answers);

    QList<Request> requests;
    int connections = 0;
    int bytesDribbled = 0;

signals:
    void requestReceived();

private:
    void onConnection();

    QTcpServer server_;
    QList<Answer> answers_;
};

Q_DECLARE_METATYPE(StatusServer::Answer)
