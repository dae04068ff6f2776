// SPDX-License-Identifier: MIT
#include "QelInstallRecovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace {

void removeLeftover(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        QDir(path).removeRecursively(); // does not follow links inside
    else
        ::unlink(native.constData());
}

} // namespace

void qelRecoverInterruptedInstall(const QString &bundlePath)
{
    const QString bundle = QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath());
    // Only beside a whole bundle: were it missing, the leftovers would be all there is.
    if (!QFileInfo(bundle + QStringLiteral("/Info.json")).isFile())
        return;
    removeLeftover(bundle + QStringLiteral(".new"));
    removeLeftover(bundle + QStringLiteral(".old"));
}

void qelRecoverInterruptedInstall()
{
    const QFileInfo executable(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    const QDir bin = executable.absoluteDir();
    if (executable.fileName().isEmpty() || bin.dirName() != QLatin1String("bin"))
        return;
    qelRecoverInterruptedInstall(QDir::cleanPath(bin.absoluteFilePath(QStringLiteral(".."))));
}

} // namespace orvel
