// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <csignal>
#include <unistd.h>

// A real program of the desktop (a browser, a terminal, a file manager) run
// for a test in a process group of its own, so that stopping it by its PID
// also ends every helper process it started.
class DesktopProgram {
public:
    DesktopProgram(const QString &program, const QStringList &args,
                   const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        process_.setProgram(program);
        process_.setArguments(args);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setChildProcessModifier([] { ::setsid(); });
    }
    ~DesktopProgram() { stop(); }
    DesktopProgram(const DesktopProgram &) = delete;
    DesktopProgram &operator=(const DesktopProgram &) = delete;

    bool start()
    {
        process_.start();
        return process_.waitForStarted(10000);
    }

    void stop()
    {
        const qint64 pid = process_.processId();
        if (pid <= 0)
            return;
        ::kill(-pid_t(pid), SIGTERM);
        if (!process_.waitForFinished(5000)) {
            ::kill(-pid_t(pid), SIGKILL);
            process_.waitForFinished(5000);
        }
        // Helpers that outlived their parent are in the same group.
        ::kill(-pid_t(pid), SIGKILL);
    }

    bool running() const { return process_.state() == QProcess::Running; }
    QProcess &process() { return process_; }
    // All it printed so far, for the failure message.
    QByteArray output()
    {
        log_ += process_.readAll();
        return log_;
    }

private:
    QProcess process_;
    QByteArray log_;
};
