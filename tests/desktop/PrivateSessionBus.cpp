// SPDX-License-Identifier: MIT
#include "PrivateSessionBus.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Forks a dbus-daemon whose standard output is a pipe, reads its address from that pipe, and on
// destruction terminates the daemon and reaps it. The constructor blocks until a whole line or the
// end of the stream arrives, so a failed exec leaves the address empty, which ok() reports.
// usePrivateSessionBus() then exports the address to this process's environment.
PrivateSessionBus::PrivateSessionBus()
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        // Goes with the test even when the test crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(out[1], STDOUT_FILENO);
        ::execlp("dbus-daemon", "dbus-daemon", "--config-file=" DESKTOP_TEST_BUS_CONFIG, "--nofork",
                 "--print-address=1", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
        ::close(out[0]);
        return;
    }
    // The daemon prints its address once it listens, one line.
    QByteArray line;
    char c;
    for (;;) {
        // The parent has closed its copy of the write end, so a daemon that dies gives end of file
        // here instead of a read that blocks forever.
        const ssize_t n = ::read(out[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    ::close(out[0]);
    address_ = line.trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGTERM);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool usePrivateSessionBus(PrivateSessionBus &bus)
{
    if (!bus.ok()) {
        std::fprintf(stderr, "no private session bus: dbus-daemon did not start\n");
        return false;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().constData(), 1);
    return true;
}
