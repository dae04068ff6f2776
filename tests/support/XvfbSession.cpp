// SPDX-License-Identifier: MIT
#include "XvfbSession.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>

#include <xcb/xcb.h>

#include "platform/x11/X11Connection.h"

namespace {

// Runs a private Xvfb, with openbox on it if asked, and points this process's DISPLAY there until
// the session ends. The server comes first, because the window manager needs the display number it
// reports. A step that fails leaves its reason in error_ and ok_ false, with DISPLAY unchanged.
// openbox and the programs of run() get the display through an environment of their own, not
// through the process-wide variable.
bool wmIsRunning(const QString &display)
{
    auto conn = orvel::X11Connection::open(display.toLocal8Bit().constData());
    if (!conn)
        return false;
    xcb_atom_t check = conn->atom("_NET_SUPPORTING_WM_CHECK");
    // A window manager that follows EWMH puts the id of its check window in this property of the
    // root. The final 1 asks for one 32-bit unit, hence the 4 bytes expected below; a property not
    // yet set has length 0.
    auto cookie = xcb_get_property(conn->get(), 0, conn->root(), check, XCB_ATOM_WINDOW, 0, 1);
    orvel::XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(conn->get(), cookie, nullptr));
    return reply && xcb_get_property_value_length(reply.get()) == 4;
}

} // namespace

XvfbSession::XvfbSession(const Options &options)
{
    // Kept apart from the value because qgetenv() returns an empty array both for an unset
    // variable and for an empty one.
    hadDisplay_ = qEnvironmentVariableIsSet("DISPLAY");
    previousDisplay_ = qgetenv("DISPLAY");
    ok_ = startServer(options) && (!options.windowManager || startWindowManager());
    if (ok_)
        qputenv("DISPLAY", display_.toLocal8Bit());
}

XvfbSession::~XvfbSession()
{
    // The window manager stops first, while its display still exists. This also runs after a
    // failed start, where either process may be null or already gone.
    stop(wm_);
    stop(server_);
    if (hadDisplay_)
        qputenv("DISPLAY", previousDisplay_);
    else
        qunsetenv("DISPLAY");
}

bool XvfbSession::startServer(const Options &options)
{
    server_ = std::make_unique<QProcess>();
    server_->setProgram(QStringLiteral("Xvfb"));
    // -displayfd picks a free display number and tells us which one.
    server_->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(options.width).arg(options.height),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset"),
                           QStringLiteral("+extension"), QStringLiteral("RANDR")});
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output carries the display number, so the server's messages are kept out of it.
    server_->setStandardErrorFile(QProcess::nullDevice());
    server_->start();
    if (!server_->waitForStarted(5000)) {
        error_ = QStringLiteral("Xvfb did not start: ") + server_->errorString();
        return false;
    }
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    // The number may arrive in pieces, and only the newline shows that it is whole: "9" could be
    // the start of "99". Waiting in steps of 200 ms lets an early exit be noticed well before the
    // 10 seconds are over.
    while (!number.contains('\n') && timer.elapsed() < 10000) {
        server_->waitForReadyRead(200);
        number += server_->readAllStandardOutput();
        if (server_->state() != QProcess::Running) {
            error_ = QStringLiteral("Xvfb exited early");
            return false;
        }
    }
    if (!number.contains('\n')) {
        error_ = QStringLiteral("Xvfb never reported its display");
        return false;
    }
    // "99" and its newline become ":99".
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

bool XvfbSession::startWindowManager()
{
    wm_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set here because this process's own DISPLAY changes only after both programs are up.
    env.insert(QStringLiteral("DISPLAY"), display_);
    wm_->setProcessEnvironment(env);
    wm_->setProgram(QStringLiteral("openbox"));
    wm_->setArguments({QStringLiteral("--sm-disable")});
    wm_->setStandardOutputFile(QProcess::nullDevice());
    wm_->setStandardErrorFile(QProcess::nullDevice());
    wm_->start();
    if (!wm_->waitForStarted(5000)) {
        error_ = QStringLiteral("openbox did not start: ") + wm_->errorString();
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // A started process does not manage windows yet, so this polls for the property until it
    // appears or 10 seconds pass.
    while (timer.elapsed() < 10000) {
        if (wmIsRunning(display_))
            return true;
        QThread::msleep(50);
    }
    error_ = QStringLiteral("openbox never took the display");
    return false;
}

void XvfbSession::stop(std::unique_ptr<QProcess> &process)
{
    if (!process || process->state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
    // SIGTERM gets 3 seconds before SIGKILL; the second wait lets QProcess collect the killed
    // child.
    if (!process->waitForFinished(3000)) {
        ::kill(static_cast<pid_t>(process->processId()), SIGKILL);
        process->waitForFinished(3000);
    }
}

bool XvfbSession::run(const QString &program, const QStringList &args, QByteArray *out, int timeoutMs) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    p.setProcessEnvironment(env);
    p.start(program, args);
    // A program that overruns its time is killed when p goes out of scope, and `out` keeps its old
    // contents.
    if (!p.waitForStarted(5000) || !p.waitForFinished(timeoutMs))
        return false;
    if (out)
        *out = p.readAllStandardOutput();
    // Output has been handed over by now even if the program failed, so a caller can still show
    // it.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
