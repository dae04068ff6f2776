// SPDX-License-Identifier: MIT
#include "SignalWatcher.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvel {

namespace {

// The pipe's two ends; the handler reads nothing else.
int pipeEnds[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed. errno is
// put back because the interrupted code may be about to read it.
extern "C" void writeToPipe(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a wake-up: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

SignalWatcher::SignalWatcher(std::vector<int> watched) : watched_(std::move(watched))
{
    // Non-blocking on both ends: a blocked write would hang the handler, and drain() relies on
    // read() failing once the pipe is empty. Without a pipe no handler is installed, and the
    // signals keep their previous effect.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SignalWatcher::drain);

    struct sigaction action {};
    action.sa_handler = writeToPipe;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    previous_.resize(watched_.size());
    for (std::size_t i = 0; i < watched_.size(); ++i)
        sigaction(watched_[i], &action, &previous_[i]);
}

SignalWatcher::~SignalWatcher()
{
    if (pipeEnds[0] < 0)
        return;
    // The old handlers go back first, so that writeToPipe cannot run on a descriptor already
    // closed below.
    for (std::size_t i = 0; i < watched_.size(); ++i)
        sigaction(watched_[i], &previous_[i], nullptr);
    notifier_.reset();
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SignalWatcher::drain()
{
    // Two signals waiting, say 15 then 2, give two emissions, and caught_ ends at 2.
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1) {
        caught_ = number;
        emit stopRequested(number);
    }
}

} // namespace orvel
