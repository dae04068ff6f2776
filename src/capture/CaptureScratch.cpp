// SPDX-License-Identifier: MIT
#include "CaptureScratch.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace {

const QString prefix = QStringLiteral("orvel-capture-");

// The process id in "orvel-capture-<pid>-XXXXXX", or 0.
pid_t ownerOf(const QString &name)
{
    if (!name.startsWith(prefix))
        return 0;
    const QString rest = name.mid(prefix.size());
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    if (dash <= 0 || rest.size() - dash - 1 != 6)
        return 0;
    bool ok = false;
    const long pid = rest.left(dash).toLong(&ok, 10);
    return ok && pid > 0 ? pid_t(pid) : 0;
}

} // namespace

QString CaptureScratch::namePrefix() { return prefix + QString::number(::getpid()) + QLatin1Char('-'); }

CaptureScratch::CaptureScratch()
{
    QByteArray pattern = QFile::encodeName(QDir(QDir::tempPath()).filePath(namePrefix() + QStringLiteral("XXXXXX")));
    // mkdtemp makes the folder 0700 and never reuses an existing one.
    if (::mkdtemp(pattern.data()))
        path_ = QFile::decodeName(pattern);
    else
        error_ = QStringLiteral("%1: %2").arg(QDir::tempPath(), QString::fromLocal8Bit(std::strerror(errno)));
}

CaptureScratch::~CaptureScratch()
{
    if (!path_.isEmpty())
        QDir(path_).removeRecursively();
}

QString CaptureScratch::filePath(const QString &name) const { return QDir(path_).filePath(name); }

void CaptureScratch::sweepStale()
{
    const QDir temp(QDir::tempPath());
    const QStringList names =
        temp.entryList({prefix + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const pid_t pid = ownerOf(name);
        if (pid == 0)
            continue;
        const QByteArray path = QFile::encodeName(temp.filePath(name));
        struct stat st {};
        // Only our own folders; another user's are not ours to judge.
        if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        // ESRCH: nobody has that id any more. EPERM means someone does.
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace orvel
