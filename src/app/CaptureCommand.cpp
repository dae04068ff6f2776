// SPDX-License-Identifier: MIT
#include "CaptureCommand.h"

#include "DesktopModule.h"
#include "SignalWatcher.h"
#include "capture/CaptureError.h"
#include "capture/CaptureScratch.h"
#include "capture/CaptureToolRun.h"
#include "capture/ScreenCapture.h"
#include "core/Localization.h"
#include "core/Settings.h"
#include "platform/StandaloneScreens.h"

#include <QCoreApplication>

#include <cmath>
#include <optional>
#include <thread>

namespace orvel {

namespace {

// Runs one capture from the shell: arguments become a target, a worker thread captures it, and the
// result is printed as a path and a summary. The main thread meanwhile sits in the event loop,
// which ends either when the worker posts its exit or when a stop signal arrives. The worker hands
// its result over through an Outcome that is read only after the join. The exit status is 0 on
// success, 1 for a failed capture, 2 for wrong arguments, and 128 plus the signal number after a
// stop.
const char usage[] = "usage: orvel capture [--full-screen | --rect x,y,w,h | --window id]\n";

// The translators' context of what `orvel capture` prints.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CaptureCommand)
};

QString helpText()
{
    //: `orvel capture --help`: keep the options and the columns; translate the words
    return Texts::tr("usage: orvel capture [--full-screen | --rect x,y,w,h | --window id]\n"
                     "  --full-screen    the screen under the pointer (the default)\n"
                     "  --rect x,y,w,h   an area, counted from the primary screen's top-left corner\n"
                     "  --window id      one window with its frame (id decimal or 0x hexadecimal)\n"
                     "                   without a compositing manager, whatever covers it shows in the picture\n"
                     "Prints the stored JPEG's path, then its pixel size and file size.\n");
}

// Decimal, or hexadecimal with 0x as xwininfo prints ids; a leading zero is
// not octal.
std::optional<uint> parseWindowId(const QString &text)
{
    bool ok = false;
    uint id = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        id = text.mid(2).toUInt(&ok, 16);
    else
        id = text.toUInt(&ok, 10);
    // toUInt itself accepts a leading plus and surrounding spaces, so these are refused here by
    // hand. A number beyond 32 bits leaves ok false, and zero is not taken as an id.
    if (!ok || id == 0 || text.startsWith(QLatin1Char('+')) || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    return id;
}

// Sets problem only when it returns nothing. The argument counts are exact, so "--rect 0,0,10,10
// extra" matches no form and is reported as unknown arguments.
std::optional<CaptureTarget> parseTarget(const QStringList &args, QString &problem)
{
    if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("--full-screen")))
        return CaptureTarget::fullScreen();
    if (args.size() == 2 && args[0] == QLatin1String("--rect")) {
        const QStringList parts = args[1].split(QLatin1Char(','));
        double v[4] = {};
        // Seeded from the field count, so "1,2,3" skips the loop and is refused without reading a
        // missing part.
        bool ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i) {
            v[i] = parts[i].trimmed().toDouble(&ok);
            ok = ok && std::isfinite(v[i]);
        }
        if (!ok || v[2] <= 0 || v[3] <= 0) {
            problem = QStringLiteral("--rect wants four numbers x,y,w,h with a positive width and height");
            return std::nullopt;
        }
        return CaptureTarget::rect(QRectF(v[0], v[1], v[2], v[3]));
    }
    if (args.size() == 2 && args[0] == QLatin1String("--window")) {
        const std::optional<uint> id = parseWindowId(args[1]);
        if (!id) {
            problem = QStringLiteral("--window wants a window id, decimal or 0x hexadecimal");
            return std::nullopt;
        }
        return CaptureTarget::window(*id);
    }
    problem = QStringLiteral("unknown arguments: ") + args.join(QLatin1Char(' '));
    return std::nullopt;
}

// Carries the worker's answer: either a result, or no result and the message to print.
struct Outcome {
    std::optional<CaptureResult> result;
    QString failure;
};

// Every failure becomes a message: nothing thrown may end the process
// without its clean-up.
Outcome capture(const CaptureTarget &target)
{
    try {
        ScreenSource *screens = standaloneScreens();
        // Without a standalone screen source the desktop module is loaded to provide one; if that
        // fails too, its explanation becomes the failure message.
        if (!screens) {
            QString problem;
            const DesktopModule *desktop = DesktopModule::load(problem);
            if (!desktop)
                return {std::nullopt, problem};
            screens = &desktop->screens();
        }
        return {captureScreen(target, *screens, captureToolPath()), {}};
    } catch (const CaptureError &e) {
        return {std::nullopt, e.message()};
    } catch (const CaptureLaunchError &e) {
        return {std::nullopt, e.message()};
    } catch (const std::exception &e) {
        return {std::nullopt, unexpectedCaptureFailure(e.what())};
    } catch (...) {
        return {std::nullopt, unexpectedCaptureFailure(nullptr)};
    }
}

} // namespace

int runCaptureCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    installTranslations();
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << helpText();
        return 0;
    }
    QString problem;
    const std::optional<CaptureTarget> target = parseTarget(args, problem);
    if (!target) {
        err << "orvel capture: " << problem << '\n' << usage;
        return 2;
    }
    registerDefaultSettings();
    CaptureScratch::sweepStale();

    // The capture runs on a worker so that this thread stays free to answer a
    // stop signal: the tool is stopped, its files removed, and the command
    // ends with the signal's usual status.
    SignalWatcher stop;
    QObject::connect(&stop, &SignalWatcher::stopRequested, &stop, [](int) {
        cancelRunningCaptures();
        QCoreApplication::exit(1);
    });
    Outcome outcome;
    std::thread worker([&outcome, &target] {
        outcome = capture(*target);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });
    QCoreApplication::exec();
    worker.join();
    if (stop.caught() != 0) {
        // A stop that came once the tool was done finds the JPEG stored (or
        // about to be): a stored file is always told, the status is still
        // the signal's. Before that point the tool was stopped and its raw
        // file removed, and nothing is left.
        if (outcome.result)
            out << capturePrintout(*outcome.result);
        return 128 + stop.caught();
    }

    if (!outcome.result) {
        err << outcome.failure << '\n';
        return 1;
    }
    out << capturePrintout(*outcome.result);
    return 0;
}

QString capturePrintout(const CaptureResult &result)
{
    const QString summary = captureSummary(result);
    //: %1 is the capture's size, such as "1800×1125 · 244 KB"
    return result.fileURL.toLocalFile() + QLatin1Char('\n')
        + (result.wasResized ? Texts::tr("%1 (resized)").arg(summary) : summary) + QLatin1Char('\n');
}

} // namespace orvel
