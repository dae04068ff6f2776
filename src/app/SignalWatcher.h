// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <vector>

namespace orvel {

// Turns the stop signals (SIGTERM, SIGINT, SIGHUP) into a Qt signal on the
// thread that made the watcher, so that quitting runs as ordinary code:
// temporary files removed, running tools stopped, destructors and the leak
// check at exit. The handler itself only writes the signal's number to a
// pipe. One watcher at a time; the previous handlers return with it.
class SignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit SignalWatcher(std::vector<int> watched = {SIGTERM, SIGINT, SIGHUP});
    ~SignalWatcher() override;

    // The last signal caught, 0 before any.
    int caught() const { return caught_; }

signals:
    void stopRequested(int signal);

private:
    void drain();

    std::vector<int> watched_;
    std::vector<struct sigaction> previous_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int caught_ = 0;
};

} // namespace orvel
