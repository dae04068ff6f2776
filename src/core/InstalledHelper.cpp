// SPDX-License-Identifier: MIT
#include "InstalledHelper.h"

#include <QDir>
#include <QFileInfo>

namespace orvel {

QString installedHelper(const QString &fileName)
{
    // Asked before any application object exists (the desktop module is
    // found first), so from the kernel rather than from Qt.
    const QDir dir(QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).path());
    for (const QString &folder : {QStringLiteral("../libexec/orvel/"), QStringLiteral("../libexec/")}) {
        const QString installed = dir.filePath(folder + fileName);
        if (QFileInfo(installed).isFile())
            return QDir::cleanPath(installed);
    }
    return dir.filePath(fileName);
}

} // namespace orvel
