#include "CaptureCommand.h"

#include "capture/CaptureError.h"
#include "capture/ScreenCapture.h"
#include "core/Localization.h"
#include "core/Settings.h"

#include <optional>

namespace orvel {

namespace {

const char usage[] = "usage: orvel capture [--full-screen | --rect x,y,w,h | --window id]\n";

std::optional<CaptureTarget> parseTarget(const QStringList &args, QString &problem)
{
    if (args.isEmpty() || (args.size() == 1 && args[0] == QLatin1String("--full-screen")))
        return CaptureTarget::fullScreen();
    if (args.size() == 2 && args[0] == QLatin1String("--rect")) {
        const QStringList parts = args[1].split(QLatin1Char(','));
        double v[4] = {};
        bool ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i)
            v[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || v[2] <= 0 || v[3] <= 0) {
            problem = QStringLiteral("--rect wants four numbers x,y,w,h with a positive width and height");
            return std::nullopt;
        }
        return CaptureTarget::rect(QRectF(v[0], v[1], v[2], v[3]));
    }
    if (args.size() == 2 && args[0] == QLatin1String("--window")) {
        bool ok = false;
        // X window ids are usually written in hexadecimal (0x...), as xwininfo prints them.
        const uint id = args[1].toUInt(&ok, 0);
        if (!ok || id == 0) {
            problem = QStringLiteral("--window wants a window id, decimal or 0x hexadecimal");
            return std::nullopt;
        }
        return CaptureTarget::window(id);
    }
    problem = QStringLiteral("unknown arguments: ") + args.join(QLatin1Char(' '));
    return std::nullopt;
}

} // namespace

int runCaptureCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString problem;
    const std::optional<CaptureTarget> target = parseTarget(args, problem);
    if (!target) {
        err << "orvel capture: " << problem << '\n' << usage;
        return 2;
    }
    registerDefaultSettings();
    try {
        const CaptureResult result = captureScreen(*target);
        out << result.fileURL.toLocalFile() << '\n' << captureSummary(result);
        if (result.wasResized)
            out << localized(QStringLiteral(" (réduite)"), QStringLiteral(" (resized)"));
        out << '\n';
        return 0;
    } catch (const CaptureError &e) {
        err << e.message() << '\n';
    } catch (const CaptureLaunchError &e) {
        err << e.message() << '\n';
    }
    return 1;
}

} // namespace orvel
