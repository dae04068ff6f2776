// SPDX-License-Identifier: MIT
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

// Picks the folder for per-user runtime files: the session's own when it is a writable directory,
// otherwise one in the temporary folder that is made if needed and then inspected. The fallback
// path ends by testing `problem`, so callers pass it in empty; text left from earlier would make a
// good folder fail.
std::optional<QString> runtimeFolder(QString &problem)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return runtime;

    const QString folder = QDir(QDir::tempPath()).filePath(QStringLiteral("orvel-runtime-%1").arg(::getuid()));
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        problem = QStringLiteral("cannot make %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails the directory test below even when
    // it points to a folder.
    if (::lstat(path.constData(), &st) != 0) {
        problem = QStringLiteral("cannot read %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    if (!S_ISDIR(st.st_mode))
        problem = QStringLiteral("%1 is not a folder").arg(folder);
    else if (st.st_uid != ::getuid())
        problem = QStringLiteral("%1 belongs to another user (uid %2)").arg(folder).arg(st.st_uid);
    else if ((st.st_mode & 077) != 0)
        problem = QStringLiteral("%1 is open to other users (mode %2, expected 700)")
                      .arg(folder, QString::number(st.st_mode & 0777, 8));
    if (!problem.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace orvel
