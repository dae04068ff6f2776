// SPDX-License-Identifier: MIT
#include "CommandAnswer.h"

#include "CaptureCommand.h"

#include <QCoreApplication>

namespace orvel {

namespace {

// The translators' context of what the hand-over commands print.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandAnswer)
};

} // namespace

QByteArray commandAnswer(const CaptureOutcome &outcome)
{
    switch (outcome.kind) {
    case CaptureOutcome::Kind::stored: return "stored\n" + capturePrintout(outcome.result).toUtf8();
    case CaptureOutcome::Kind::failed: return "failed\n" + outcome.failure.toUtf8() + '\n';
    case CaptureOutcome::Kind::cancelled: break;
    }
    return "cancelled\n";
}

int printCommandAnswer(const QByteArray &answer, QTextStream &out, QTextStream &err)
{
    const qsizetype cut = answer.indexOf('\n');
    const QByteArray kind = answer.left(cut);
    const QString text = QString::fromUtf8(cut < 0 ? QByteArray() : answer.mid(cut + 1));
    if (kind == "stored") {
        out << text;
        return 0;
    }
    if (kind == "failed") {
        err << text;
        return 1;
    }
    if (kind == "cancelled") {
        //: Printed in a terminal when the user cancelled `orvel capture-interactive`
        err << Texts::tr("orvel: the capture was cancelled") << '\n';
        return captureCancelledStatus;
    }
    //: Printed in a terminal; %1 is a number of seconds
    err << Texts::tr("orvel: the running Orvel gave no outcome within %1 s").arg(captureAnswerSeconds) << '\n';
    return 1;
}

} // namespace orvel
