#include "ScreenCapture.h"

#include "CaptureEncoder.h"
#include "CaptureError.h"
#include "ScreenGeometry.h"
#include "core/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <cmath>

namespace orvel {

QStringList rectArguments(const QRectF &r)
{
    auto n = [](double v) { return QString::number(static_cast<long long>(std::round(v))); };
    return {QStringLiteral("-R"),
            QStringList{n(r.x()), n(r.y()), n(r.width()), n(r.height())}.join(QLatin1Char(','))};
}

QStringList captureArguments(const CaptureTarget &target)
{
    if (const auto *w = std::get_if<CaptureTarget::Window>(&target.value))
        return {QStringLiteral("-l"), QString::number(w->id), QStringLiteral("-o")};
    if (const auto *r = std::get_if<CaptureTarget::Rect>(&target.value))
        return rectArguments(r->rect);

    const std::vector<Screen> list = screens();
    const std::optional<QPointF> pointer = mouseLocation();
    // Without a known pointer the main screen stands in, as for a point on no screen.
    const std::optional<Screen> screen =
        pointer ? screenContaining(*pointer, list) : (list.empty() ? std::nullopt : std::optional(list.front()));
    if (!screen)
        return {};
    const double h = primaryScreenHeight(list);
    const QRectF f = screen->frame;
    return rectArguments(QRectF(f.x(), h - f.y() - f.height(), f.width(), f.height()));
}

QString captureToolPath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString bundled = QDir(dir).filePath(QStringLiteral("../libexec/orvel-capture"));
    if (QFileInfo(bundled).isExecutable())
        return QDir::cleanPath(bundled);
    return QDir(dir).filePath(QStringLiteral("orvel-capture"));
}

CaptureResult captureScreen(const CaptureTarget &target) { return captureScreen(target, captureToolPath()); }

CaptureResult captureScreen(const CaptureTarget &target, const QString &toolPath)
{
    CaptureTarget effective = target;
    if (const auto *r = std::get_if<CaptureTarget::Rect>(&target.value)) {
        const std::optional<QRectF> all = screensUnion();
        const QRectF clipped = all ? r->rect.intersected(*all) : QRectF();
        if (!all || clipped.width() < 1 || clipped.height() < 1)
            throw CaptureError::emptyRegion();
        effective = CaptureTarget::rect(clipped);
    }

    const QString raw = QDir(QDir::tempPath())
                            .filePath(QStringLiteral("orvel-raw-%1.png")
                                          .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()));
    QStringList args = captureArguments(effective);
    if (!playSound())
        args << QStringLiteral("-x");
    args << raw;

    QProcess tool;
    tool.setProgram(toolPath);
    tool.setArguments(args);
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.setInputChannelMode(QProcess::ForwardedInputChannel);
    tool.start();
    if (!tool.waitForStarted(-1))
        throw CaptureLaunchError(tool.errorString());
    tool.waitForFinished(-1);

    struct RemoveRaw {
        QString path;
        ~RemoveRaw() { QFile::remove(path); }
    } cleanup{raw};

    if (!QFileInfo::exists(raw)) {
        const int status = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
        throw CaptureError::captureFailed(status);
    }
    return encodeCapture(raw);
}

} // namespace orvel
