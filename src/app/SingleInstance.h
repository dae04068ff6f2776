// SPDX-License-Identifier: MIT
#pragma once

#include "core/UniqueFd.h"

#include <QByteArray>
#include <QString>

namespace orvel {

// Makes sure one program runs per user. The first start takes an exclusive
// lock (flock) on a file in the runtime folder and keeps it for the life of
// the process; only the lock's holder may remove and make the socket, so two
// starts at once can never both become the program. Every other start hands
// its request to the holder through that socket.
class SingleInstance {
public:
    enum class Outcome {
        first,      // this process holds the lock: run, then listen()
        handedOver, // the running program has the request
        failed,     // see problem()
    };

    explicit SingleInstance(QString folder);

    // Takes the lock, or hands `request` to the holder. The holder may still
    // be starting: the hand-over is retried until it answers, the lock is
    // free again (the holder ended: this process then takes it), or about
    // ten seconds have passed. With `answer`, a hand-over then reads what
    // the holder answers until it closes the connection, for `answerMs` at
    // most.
    Outcome claim(const QByteArray &request, QByteArray *answer = nullptr, int answerMs = 0);
    QString problem() const { return problem_; }
    // The socket the holder listens on.
    QString socketPath() const;

private:
    bool tryLock();

    QString folder_;
    UniqueFd lock_;
    QString problem_;
};

} // namespace orvel
