// SPDX-License-Identifier: MIT
#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace {

// The temporary file: closed, and removed unless it became the target.
class TemporaryFile {
public:
    explicit TemporaryFile(QByteArray pathTemplate) : path_(std::move(pathTemplate))
    {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    }
    ~TemporaryFile()
    {
        close();
        if (!renamed_)
            ::unlink(path_.constData());
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const char *path() const { return path_.constData(); }
    bool close()
    {
        if (fd_ < 0)
            return true;
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    bool renameTo(const QByteArray &target)
    {
        renamed_ = ::rename(path_.constData(), target.constData()) == 0;
        return renamed_;
    }

private:
    QByteArray path_;
    int fd_ = -1;
    bool renamed_ = false;
};

bool writeAll(int fd, const QByteArray &contents)
{
    const char *data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QString lastError() { return qt_error_string(errno); }

} // namespace

std::optional<QString> writeFileAtomically(const QString &path, const QByteArray &contents)
{
    const QFileInfo target(path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    // In the same folder, so that the rename cannot cross file systems; hidden
    // and without the target's extension, so that nobody reading the folder
    // takes it for a finished file.
    TemporaryFile temporary(folder + "/." + QFile::encodeName(target.fileName()) + ".XXXXXX");
    if (!temporary.isOpen())
        return lastError();
    // Readable by all like any configuration file (mkostemp creates it private).
    if (::fchmod(temporary.fd(), 0644) != 0 || !writeAll(temporary.fd(), contents) || ::fsync(temporary.fd()) != 0
        || !temporary.close())
        return lastError();
    if (!temporary.renameTo(QFile::encodeName(target.absoluteFilePath())))
        return lastError();
    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace orvel
