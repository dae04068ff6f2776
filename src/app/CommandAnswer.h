// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureOutcome.h"

#include <QByteArray>
#include <QTextStream>

namespace orvel {

// `orvel capture-screen` and `orvel capture-interactive` hand their request
// to the running program and wait this long, at most, for how it ended.
constexpr int captureAnswerSeconds = 120;
// Their exit status when the user cancelled the interactive capture.
constexpr int captureCancelledStatus = 5;

// What the running program answers such a command: "stored", "failed" or
// "cancelled" on the first line, then what the command prints.
QByteArray commandAnswer(const CaptureOutcome &outcome);

// Prints an answer as `orvel capture` prints its own outcome (the path and
// summary on stdout, a reason on stderr) and returns the command's exit
// status; an empty answer is the running program's silence.
int printCommandAnswer(const QByteArray &answer, QTextStream &out, QTextStream &err);

} // namespace orvel
