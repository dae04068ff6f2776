// SPDX-License-Identifier: MIT
#include "CaptureToolRun.h"

#include "CaptureError.h"
#include "CaptureToolExit.h"
#include "core/Logging.h"

#include <QProcess>

#include <chrono>
#include <csignal>
#include <mutex>
#include <set>

namespace orvel {

namespace {

// The tools running now, by process id, so that quitting can stop them from
// another thread (a QProcess belongs to the thread that made it).
struct RunningTools {
    std::mutex lock;
    std::set<qint64> pids;
    bool cancelled = false;
};

RunningTools &running()
{
    static RunningTools tools;
    return tools;
}

// Registers a started tool for as long as it runs; false when captures were
// cancelled meanwhile, in which case the tool has just been stopped.
class RunningTool {
public:
    explicit RunningTool(qint64 pid) : pid_(pid)
    {
        std::lock_guard guard(running().lock);
        if (running().cancelled) {
            ::kill(pid_t(pid_), SIGKILL);
            cancelled_ = true;
        }
        running().pids.insert(pid_);
    }
    ~RunningTool() { forget(); }
    RunningTool(const RunningTool &) = delete;
    RunningTool &operator=(const RunningTool &) = delete;

    // Called once the tool is known to have exited, before its id can be reused.
    bool forget()
    {
        std::lock_guard guard(running().lock);
        running().pids.erase(pid_);
        return cancelled_ || running().cancelled;
    }

private:
    qint64 pid_;
    bool cancelled_ = false;
};

bool isWaitLine(const QByteArray &line)
{
    return line == captureToolAwaitingUser || line == captureToolUserAnswered;
}

QString lastLine(const QByteArray &err)
{
    QList<QByteArray> lines = err.trimmed().split('\n');
    while (!lines.isEmpty() && isWaitLine(lines.last().trimmed()))
        lines.removeLast();
    QString line = QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.last().trimmed());
    const QString name = QStringLiteral("orvel-capture: ");
    if (line.startsWith(name))
        line = line.mid(name.size());
    // A notification body, not a log: a runaway line is cut.
    if (line.size() > 300)
        line = line.left(300) + QStringLiteral("…");
    return line;
}

// Waits for the tool to exit while reading what it says, counting the time
// it waits for the user apart from its own. False when either allowance ran
// out first (`unanswered` tells which), the tool still running.
bool waitForTool(QProcess &tool, QByteArray &said, std::chrono::milliseconds deadline,
                 std::chrono::milliseconds answerDeadline, bool &unanswered)
{
    using Clock = std::chrono::steady_clock;
    std::chrono::milliseconds own = deadline, user = answerDeadline;
    bool waitingForUser = false;
    qsizetype scanned = 0;
    tool.setReadChannel(QProcess::StandardError);
    while (tool.state() != QProcess::NotRunning) {
        std::chrono::milliseconds &left = waitingForUser ? user : own;
        if (left.count() <= 0) {
            unanswered = waitingForUser;
            return false;
        }
        const Clock::time_point start = Clock::now();
        // Returns at the tool's next line, at its exit, or when the time is up.
        tool.waitForReadyRead(int(left.count()));
        left -= std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        said += tool.readAllStandardError();
        for (qsizetype end; (end = said.indexOf('\n', scanned)) >= 0; scanned = end + 1) {
            const QByteArray line = said.mid(scanned, end - scanned).trimmed();
            if (line == captureToolAwaitingUser)
                waitingForUser = true;
            else if (line == captureToolUserAnswered)
                waitingForUser = false;
        }
    }
    return true;
}

} // namespace

CaptureToolRun runCaptureTool(const QString &program, const QStringList &args, std::chrono::milliseconds deadline,
                              std::chrono::milliseconds answerDeadline)
{
    QProcess tool;
    tool.setProgram(program);
    tool.setArguments(args);
    // Its stderr line is the reason the program shows when nothing was captured.
    tool.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    tool.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (lcCapture().isDebugEnabled()) {
        // The tool then tells which route gave its picture.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVEL_CAPTURE_DEBUG"), QStringLiteral("1"));
        tool.setProcessEnvironment(env);
    }
    tool.start();
    if (!tool.waitForStarted(-1))
        throw CaptureLaunchError(tool.errorString());

    CaptureToolRun run;
    QByteArray said;
    {
        RunningTool registered(tool.processId());
        if (!waitForTool(tool, said, deadline, answerDeadline, run.unanswered)) {
            run.timedOut = !run.unanswered;
            tool.kill();
            tool.waitForFinished(-1);
        }
        run.cancelled = registered.forget();
    }
    if (run.cancelled)
        run.timedOut = run.unanswered = false;
    if (tool.exitStatus() == QProcess::NormalExit && !run.timedOut && !run.unanswered)
        run.status = tool.exitCode();
    said += tool.readAllStandardError();
    run.message = lastLine(said);
    qCDebug(lcCapture).noquote() << "capture tool" << args.join(QLatin1Char(' ')) << "ended with"
                                 << (run.timedOut     ? QStringLiteral("its time up")
                                     : run.unanswered ? QStringLiteral("the desktop's question unanswered")
                                     : run.cancelled  ? QStringLiteral("Orvel quitting")
                                                      : QStringLiteral("status %1").arg(run.status))
                                 << (said.trimmed().isEmpty() ? QString() : QStringLiteral("and said: ") + QString::fromLocal8Bit(said.trimmed()));
    return run;
}

void cancelRunningCaptures()
{
    std::lock_guard guard(running().lock);
    running().cancelled = true;
    for (qint64 pid : running().pids)
        ::kill(pid_t(pid), SIGKILL);
}

} // namespace orvel
