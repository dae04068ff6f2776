// SPDX-License-Identifier: MIT
#include "WaylandSession.h"

#include <QDir>
#include <QProcess>

#include <atomic>
#include <unistd.h>

namespace {

// Display numbers for KWin's Xwayland, apart from the ones XvfbSession picks.
int freeXDisplay()
{
    // The search starts between 330 and 529, depending on the pid: 4321 gives 330 + 121 = 451. A
    // number counts as free only when neither its lock file nor its socket exists.
    for (int n = 330 + (getpid() % 200);; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return n;
}

} // namespace

// Each early return leaves ok_ false and the reason in error_. This process's own environment
// changes only after the script has succeeded, so a failed start leaves it as it was.
WaylandSession::WaylandSession(const Options &options) : options_(options), dir_(QDir::tempPath() + QStringLiteral("/orvel-wl-XXXXXX"))
{
    if (!dir_.isValid()) {
        error_ = QStringLiteral("no temporary folder");
        return;
    }
    QProcess start;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QStringList args{QStringLiteral("start"), dir_.path()};
    if (options.desktop == Desktop::kwin) {
        env.insert(QStringLiteral("KWIN_WIDTH"), QString::number(options.width));
        env.insert(QStringLiteral("KWIN_HEIGHT"), QString::number(options.height));
        env.insert(QStringLiteral("KWIN_TRUSTED_EXES"), options.trustedExecutables.join(QLatin1Char(' ')));
        // The pid in the name keeps the sockets of test binaries that run at the same time apart.
        env.insert(QStringLiteral("WAYLAND_SOCKET"), QStringLiteral("wayland-orvel-%1").arg(getpid()));
        // Only KWin's script is handed an X display number, as a third argument after "start" and
        // the folder.
        args << QString::number(freeXDisplay());
    } else if (options.desktop == Desktop::sway) {
        env.insert(QStringLiteral("SWAY_WIDTH"), QString::number(options.width));
        env.insert(QStringLiteral("SWAY_HEIGHT"), QString::number(options.height));
        env.insert(QStringLiteral("SWAY_CONFIG_LINES"), options.swayConfig.join(QLatin1Char('\n')));
    } else {
        env.insert(QStringLiteral("GNOME_WIDTH"), QString::number(options.width));
        env.insert(QStringLiteral("GNOME_HEIGHT"), QString::number(options.height));
        // When not granted the variable is set but empty, which also overrides a value inherited
        // from the caller.
        env.insert(QStringLiteral("GNOME_GRANT_SCREENSHOT"), options.grantScreenshot ? QStringLiteral("1") : QString());
    }
    start.setProcessEnvironment(env);
    // A desktop that hangs while starting (gnome-shell now and then never
    // reaches the bus) gets one more try on a clean slate.
    for (int attempt = 1;; ++attempt) {
        // Inside the loop because a retry deletes the whole folder, and the home with its entries
        // goes with it.
        if (!writeDesktopEntries())
            return;
        start.start(QStringLiteral("bash"), QStringList{script()} + args);
        // The exit code means something only after a normal exit, so a crash is ruled out before
        // the code is read.
        if (start.waitForFinished(60000) && start.exitStatus() == QProcess::NormalExit && start.exitCode() == 0)
            break;
        // Read before the next start(), which discards what this run left in its buffers.
        error_ = QStringLiteral("the session did not start: ") + QString::fromLocal8Bit(start.readAllStandardError());
        // 3: one of the desktop's services came up broken, as it will again.
        const bool broken = start.exitStatus() == QProcess::NormalExit && start.exitCode() == 3;
        // QProcess refuses to start again while its program runs, so the old run has to be over
        // first. Killing bash does not end what it launched; that is left to the script's "stop",
        // which finds the session by its folder.
        start.kill();
        start.waitForFinished();
        QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), dir_.path()});
        // Exit code 3 gives up at once, while code 1 or a timeout on the first try leads to a
        // second. On giving up, error_ keeps the message of the last try.
        if (attempt == 2 || broken)
            return;
        // No socket or pid of the hung try may be taken for the next one's.
        QDir(dir_.path()).removeRecursively();
        // The folder itself was removed too. It comes back under the same path, which args and
        // dir_ still hold.
        QDir().mkpath(dir_.path());
        qWarning("%s; starting it again", qPrintable(error_));
        // Otherwise a second try that succeeds would leave ok() true beside an old error.
        error_.clear();
    }
    // Taken before the loop changes anything, so a name printed twice still has its original value
    // saved.
    const QProcessEnvironment here = QProcessEnvironment::systemEnvironment();
    for (const QByteArray &line : start.readAllStandardOutput().split('\n')) {
        // Only the first "=" splits: "DBUS_SESSION_BUS_ADDRESS=unix:path=/tmp/bus" has eq = 24 and
        // keeps "unix:path=/tmp/bus" whole. Lines without "=" or with nothing before it are
        // skipped.
        const int eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString name = QString::fromLocal8Bit(line.left(eq));
        const QString value = QString::fromLocal8Bit(line.mid(eq + 1));
        variables_.insert(name, value);
        // The marker tells a variable that was not set from one set to an empty value; the
        // destructor unsets the first and restores the second.
        previous_.insert(name, here.value(name, QStringLiteral("\x01unset")));
        qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    }
    ok_ = true;
}

// The script stops the session while the environment still points at it, and execute() waits for
// it to end. The folder is removed later, when dir_ is destroyed. After a failed start previous_
// is empty and nothing is restored.
WaylandSession::~WaylandSession()
{
    QProcess::execute(QStringLiteral("bash"), {script(), QStringLiteral("stop"), dir_.path()});
    for (const QString &name : previous_.keys()) {
        const QString value = previous_.value(name);
        if (value == QStringLiteral("\x01unset"))
            qunsetenv(name.toLocal8Bit().constData());
        else
            qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    }
}

bool WaylandSession::writeDesktopEntries()
{
    const QDir entries(home() + QStringLiteral("/.local/share/applications"));
    entries.mkpath(QStringLiteral("."));
    for (auto it = options_.desktopEntries.cbegin(); it != options_.desktopEntries.cend(); ++it) {
        QFile entry(entries.filePath(it.key()));
        if (!entry.open(QIODevice::WriteOnly) || entry.write(it.value().toUtf8()) < 0) {
            error_ = QStringLiteral("cannot write ") + entry.fileName();
            return false;
        }
    }
    return true;
}

// gdbus inherits this process's session bus, so the answer is about this session only while its
// variables are set. A zero exit is not enough: the object can be there without the interface, so
// the interface's name must appear in the output.
bool WaylandSession::kwinOffersScreenshots() const
{
    QProcess p;
    p.start(QStringLiteral("gdbus"), {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                      QStringLiteral("org.kde.KWin"), QStringLiteral("--object-path"),
                                      QStringLiteral("/org/kde/KWin/ScreenShot2")});
    return p.waitForFinished(10000) && p.exitCode() == 0
        && p.readAllStandardOutput().contains("org.kde.KWin.ScreenShot2");
}

QString WaylandSession::script() const
{
    // With no default, compilers can warn when a new Desktop value has no case.
    switch (options_.desktop) {
    case Desktop::kwin: return QStringLiteral(ORVEL_TEST_SUPPORT_DIR "/kwin-session.sh");
    case Desktop::sway: return QStringLiteral(ORVEL_TEST_SUPPORT_DIR "/sway-session.sh");
    case Desktop::gnome: break;
    }
    return QStringLiteral(ORVEL_TEST_SUPPORT_DIR "/gnome-session.sh");
}
