#include "CaptureStorage.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvel {

QString capturesFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    const QString folder = QDir(pictures).filePath(QStringLiteral("Orvel"));
    QDir().mkpath(folder);
    return folder;
}

QString captureFileName(const QDateTime &when)
{
    return QStringLiteral("orvel-") + QLocale::c().toString(when, QStringLiteral("yyyyMMdd-HHmmss"));
}

CreatedFile createCaptureFile(const QString &folder, const QString &baseName)
{
    const QDir dir(folder);
    // Far more than captures can share one second; a bound keeps a broken
    // folder from looping forever.
    for (int n = 1; n <= 10000; ++n) {
        const QString name = n == 1 ? baseName + QStringLiteral(".jpg")
                                    : QStringLiteral("%1-%2.jpg").arg(baseName).arg(n);
        const QString path = dir.filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            return {fd, path};
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace orvel
