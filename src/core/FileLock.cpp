// SPDX-License-Identifier: MIT
#include "FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace orvel {

// Opens or creates the lock file and blocks until flock grants the exclusive lock, retrying when a
// signal interrupts; on failure fd_ stays unset and isLocked() is false.
FileLock::FileLock(const QString &lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    UniqueFd fd(::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd)
        return;
    int rc;
    do {
        rc = ::flock(fd.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        fd_ = std::move(fd);
}

} // namespace orvel
