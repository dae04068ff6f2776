#include "SettingsFile.h"

#include "FileLock.h"
#include "JsonCodec.h"
#include "UniqueFd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace {

FileStamp stampOf(const struct stat &st)
{
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

bool writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

bool readAll(int fd, QByteArray &data)
{
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        data.append(buf, n);
    }
}

int fsyncRetrying(int fd)
{
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

FileStamp FileStamp::of(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

bool FileStamp::operator==(const FileStamp &o) const
{
    if (exists != o.exists)
        return false;
    if (!exists)
        return true;
    return device == o.device && inode == o.inode && size == o.size && mtime.tv_sec == o.mtime.tv_sec
        && mtime.tv_nsec == o.mtime.tv_nsec;
}

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

SettingsFile::Snapshot SettingsFile::read() const
{
    Snapshot snap;
    UniqueFd fd(::open(QFile::encodeName(path_).constData(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        snap.status = errno == ENOENT ? Status::missing : Status::unreadable;
        snap.stamp = FileStamp::of(path_);
        return snap;
    }
    // The stamp comes from the descriptor we read, so it names exactly these bytes.
    struct stat st {};
    QByteArray data;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !readAll(fd.get(), data)) {
        snap.status = Status::unreadable;
        snap.stamp = FileStamp::of(path_);
        return snap;
    }
    snap.stamp = stampOf(st);
    const std::optional<QVariant> doc = jsonDecode(data);
    if (!doc || doc->typeId() != QMetaType::QVariantMap) {
        snap.status = Status::corrupt;
        return snap;
    }
    snap.status = Status::ok;
    snap.values = doc->toMap();
    return snap;
}

SettingsFile::Snapshot SettingsFile::readHandlingCorruption() const
{
    Snapshot snap = read();
    if (snap.status != Status::corrupt)
        return snap;
    if (!moveAside()) {
        // Still there and still corrupt: it reads as empty, and no write may replace it.
        snap.status = Status::unreadable;
        return snap;
    }
    Snapshot moved;
    moved.status = Status::corrupt;
    moved.stamp = FileStamp::of(path_);
    return moved;
}

SettingsFile::Snapshot SettingsFile::load() const
{
    Snapshot snap = read();
    if (snap.status != Status::corrupt)
        return snap;
    FileLock lock(lockPath());
    if (!lock.isLocked()) {
        snap.status = Status::unreadable;
        return snap;
    }
    // Another process may have replaced the file between our read and the lock.
    return readHandlingCorruption();
}

bool SettingsFile::moveAside() const
{
    const QString base = path_ + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        if (n > 1000)
            return false;
        target = base + QLatin1Char('-') + QString::number(n);
    }
    return ::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) == 0;
}

std::optional<SettingsFile::Snapshot> SettingsFile::update(const std::function<bool(QVariantMap &)> &change) const
{
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return std::nullopt;
    FileLock lock(lockPath());
    if (!lock.isLocked())
        return std::nullopt;
    Snapshot current = readHandlingCorruption();
    if (current.status == Status::unreadable)
        return std::nullopt;
    if (!change(current.values))
        return current;
    if (!writeAtomically(current.values))
        return std::nullopt;
    Snapshot written;
    written.status = Status::ok;
    written.values = current.values;
    written.stamp = FileStamp::of(path_);
    return written;
}

bool SettingsFile::writeAtomically(const QVariantMap &values) const
{
    const QByteArray data = jsonEncode(values, true);
    const QFileInfo info(path_);
    QByteArray tempName = QFile::encodeName(path_) + ".tmp-XXXXXX";
    UniqueFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!fd)
        return false;
    const bool written = writeAll(fd.get(), data) && fsyncRetrying(fd.get()) == 0 && fd.close();
    if (!written || ::rename(tempName.constData(), QFile::encodeName(path_).constData()) != 0) {
        ::unlink(tempName.constData());
        return false;
    }
    // The rename itself is only durable once the directory is synced.
    UniqueFd dir(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        fsyncRetrying(dir.get());
    return true;
}

} // namespace orvel
