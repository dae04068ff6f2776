// SPDX-License-Identifier: MIT
#include "ScreenCapture.h"

#include "CaptureEncoder.h"
#include "CaptureError.h"
#include "CaptureScratch.h"
#include "CaptureToolExit.h"
#include "CaptureToolRun.h"
#include "ScreenGeometry.h"
#include "core/InstalledHelper.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

namespace orvel {

QStringList rectArguments(const QRectF &r)
{
    auto n = [](double v) { return QString::number(static_cast<long long>(std::round(v))); };
    return {QStringLiteral("-R"),
            QStringList{n(r.x()), n(r.y()), n(r.width()), n(r.height())}.join(QLatin1Char(','))};
}

QStringList captureArguments(const CaptureTarget &target, ScreenSource &screens)
{
    if (const auto *w = std::get_if<CaptureTarget::Window>(&target.value))
        return {QStringLiteral("-l"), QString::number(w->id), QStringLiteral("-o")};
    if (const auto *r = std::get_if<CaptureTarget::Rect>(&target.value))
        return rectArguments(r->rect);

    const std::vector<Screen> list = orvel::screens(screens);
    // One screen needs no pointer, which some desktops tell only slowly (a
    // script run inside KWin).
    const std::optional<QPointF> pointer = list.size() > 1 ? mouseLocation(screens) : std::nullopt;
    // Without a known pointer the main screen stands in, as for a point on no screen.
    const std::optional<Screen> screen =
        pointer ? screenContaining(*pointer, list) : (list.empty() ? std::nullopt : std::optional(list.front()));
    if (!screen)
        return {};
    return rectArguments(flipRect(screen->frame, primaryScreenHeight(list)));
}

QString captureToolPath()
{
    // A stand-in tool for tests of the whole program (a stuck tool, a slow one).
    const QString chosen = qEnvironmentVariable("ORVEL_CAPTURE_TOOL");
    if (!chosen.isEmpty())
        return chosen;
    return installedHelper(QStringLiteral("orvel-capture"));
}

CaptureResult captureScreen(
    const CaptureTarget &target, ScreenSource &screens, const QString &toolPath, std::chrono::milliseconds deadline)
{
    CaptureTarget effective = target;
    if (const auto *r = std::get_if<CaptureTarget::Rect>(&target.value)) {
        const QRectF &asked = r->rect;
        if (!std::isfinite(asked.x()) || !std::isfinite(asked.y()) || !std::isfinite(asked.width())
            || !std::isfinite(asked.height()))
            throw CaptureError::emptyRegion();
        const std::optional<QRectF> all = screensUnion(orvel::screens(screens));
        const QRectF clipped = all ? asked.intersected(*all) : QRectF();
        if (!all || clipped.width() < 1 || clipped.height() < 1)
            throw CaptureError::emptyRegion();
        effective = CaptureTarget::rect(clipped);
    }

    // The raw file is the whole screen at full resolution: it lives in a
    // folder only this user can enter, which goes away with everything in it
    // (the tool's half-written file too) whatever ends the capture.
    const CaptureScratch scratch;
    if (!scratch.ok())
        throw CaptureError::noScratchFolder(scratch.error());
    const QString raw = scratch.filePath(
        QStringLiteral("orvel-raw-%1.png").arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    QStringList args = captureArguments(effective, screens);
    if (!playSound())
        args << QStringLiteral("-x");
    args << raw;

    const CaptureToolRun run = runCaptureTool(toolPath, args, deadline);
    if (run.timedOut)
        throw CaptureError::toolTimedOut(int((deadline.count() + 999) / 1000));
    if (run.unanswered)
        throw CaptureError::questionUnanswered(int((userAnswerDeadline.count() + 999) / 1000));
    if (run.status == captureToolRefused)
        throw CaptureError::screenshotsRefused();
    if (run.cancelled || !QFileInfo::exists(raw))
        throw CaptureError::captureFailed(run.status, run.message, run.status == captureToolNoDisplay);
    return encodeCapture(raw);
}

} // namespace orvel
