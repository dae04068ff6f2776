// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace orvel {

// How long the capture tool may take before it is stopped: a grab and a PNG
// of the largest screen take well under a second, so a tool still running
// after this is stuck (a hung X server, a stopped process).
inline constexpr std::chrono::milliseconds captureToolDeadline{10000};
// How long the user may take to answer a question the desktop asks before
// its first picture (GNOME's screenshot permission), which is no time of the
// tool's: within the two minutes `orvel capture-screen` waits for the
// running program's answer, so that the command still tells the outcome.
inline constexpr std::chrono::milliseconds userAnswerDeadline{90000};

// One run of the capture tool, as it ended.
struct CaptureToolRun {
    bool timedOut = false;  // stopped at the deadline
    bool unanswered = false; // stopped at userAnswerDeadline, the desktop's question still open
    bool cancelled = false; // stopped by cancelRunningCaptures()
    int status = -1;        // exit status; -1 when the tool did not exit by itself
    QString message;        // the last line the tool wrote on stderr, without its name
};

// Starts the tool and waits for it: `deadline` for its own work, and, while
// it says it waits for the user's answer to the desktop's question, at most
// `answerDeadline` more; a tool still running then is killed. Blocks the
// calling thread. Throws CaptureLaunchError when the tool cannot be started.
CaptureToolRun runCaptureTool(const QString &program, const QStringList &args, std::chrono::milliseconds deadline,
                              std::chrono::milliseconds answerDeadline = userAnswerDeadline);

// Stops every capture tool running in this process and every one started
// from now on, so that the captures waiting for them end at once (and clean
// up after themselves). For quitting; safe from any thread.
void cancelRunningCaptures();

} // namespace orvel
