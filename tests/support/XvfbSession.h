// SPDX-License-Identifier: MIT
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A private virtual display for one test binary: Xvfb on a free display
// number, optionally a window manager, both stopped by PID when the session
// ends. DISPLAY points at it while it lives.
class XvfbSession {
public:
    struct Options {
        int width = 1280;
        int height = 800;
        bool windowManager = false;
    };
    XvfbSession() : XvfbSession(Options{}) {}
    explicit XvfbSession(const Options &options);
    ~XvfbSession();
    XvfbSession(const XvfbSession &) = delete;
    XvfbSession &operator=(const XvfbSession &) = delete;

    bool ok() const { return ok_; }
    QString error() const { return error_; }
    QString display() const { return display_; }

    // Runs a helper program (xdotool, xrandr...) against this display and
    // returns its standard output; fails the check when it exits non-zero.
    bool run(const QString &program, const QStringList &args, QByteArray *out = nullptr, int timeoutMs = 10000) const;

private:
    bool startServer(const Options &options);
    bool startWindowManager();
    void stop(std::unique_ptr<QProcess> &process);

    std::unique_ptr<QProcess> server_;
    std::unique_ptr<QProcess> wm_;
    QByteArray previousDisplay_;
    bool hadDisplay_ = false;
    QString display_;
    QString error_;
    bool ok_ = false;
};
