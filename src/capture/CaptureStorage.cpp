// SPDX-License-Identifier: MIT
#include "CaptureStorage.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace orvel {

namespace {

// Settles where captures are stored and opens a new file there. capturesFolder() and
// displayedCapturesFolder() share this path, but only the first creates the folder.
// createCaptureFile() makes no folder, so capturesFolder() has to run before it.
QString capturesFolderPath()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    return QDir(pictures).filePath(QStringLiteral("Orvel"));
}

} // namespace

QString capturesFolder()
{
    const QString folder = capturesFolderPath();
    QDir().mkpath(folder);
    return folder;
}

QString displayedCapturesFolder()
{
    const QString folder = capturesFolderPath();
    const QString home = QDir::homePath();
    // The slash keeps a home of /home/al from matching /home/alma/Orvel.
    if (folder.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + folder.mid(home.size());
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
        // O_EXCL makes the test for a free name and the creation one step, so two captures can't
        // both take it.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            return {fd, path};
        // Only a taken name is worth another number; for other failures errno stays set, and
        // encodeCapture() turns it into the reason shown.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace orvel
