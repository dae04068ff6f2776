// SPDX-License-Identifier: MIT
#pragma once

#include "core/UniqueFd.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalSocket;
class QSocketNotifier;

namespace orvel {

// The running program's socket, where later starts hand over their requests
// (one line each). Whatever its neighbours do, it stays: a client has a short
// time to send its line and is then dropped, at most so many clients are held
// at once (the others are closed as they come), and running out of file
// descriptors only pauses the accepting until some are free again, where a
// QLocalServer would close its socket for good.
class CommandServer final : public QObject {
public:
    struct Limits {
        int commandMs = 2000;    // time to send the line
        int clients = 64;        // held at once
        int lineBytes = 256;     // longest line
        int pauseMs = 200;       // between tries while descriptors run out
    };
    // Gets each request's line and its connection, which stays open until the
    // handler (or its answer) closes it; an unanswered connection is the
    // handler's to close (disconnectFromServer).
    using Handler = std::function<void(const QByteArray &line, QLocalSocket *client)>;

    CommandServer(Handler handler, Limits limits);
    explicit CommandServer(Handler handler) : CommandServer(std::move(handler), Limits{}) {}
    ~CommandServer() override;

    // Listens on `path`, owner only, replacing a stale socket file there.
    bool listen(const QString &path, QString &why);

private:
    void acceptAll();
    void take(int fd);

    Handler handler_;
    Limits limits_;
    UniqueFd listening_;
    QSocketNotifier *notifier_ = nullptr;
    int held_ = 0;
};

} // namespace orvel
