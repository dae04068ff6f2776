// SPDX-License-Identifier: MIT
#include "SettingsFile.h"

#include "FileLock.h"
#include "JsonCodec.h"
#include "UniqueFd.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <ctime>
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

// Reads up to `limit` bytes and one more, so that a file that grew past the
// limit after fstat is still recognised as too large.
bool readAll(int fd, QByteArray &data, qint64 limit)
{
    char buf[16384];
    while (data.size() <= limit) {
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
    return true;
}

// What mkostemp makes of the temporary name pattern used by writeAtomically.
bool isTemporaryName(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix) || name.size() != prefix.size() + 6)
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))))
            return false;
    }
    return true;
}

int fsyncRetrying(int fd)
{
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// QDir::mkpath, but telling why it failed: 0 or an errno value.
int makeFolders(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT)
        return errno;
    const QString parent = QFileInfo(folder).path();
    if (parent != folder)
        if (const int error = makeFolders(parent))
            return error;
    if (::mkdir(native.constData(), 0777) == 0)
        return 0;
    const int error = errno;
    // Made meanwhile by another process.
    return error == EEXIST && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : error;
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
        const int error = errno;
        snap.status = error == ENOENT ? Status::missing : Status::unreadable;
        snap.error = error == ENOENT ? 0 : error;
        snap.stamp = FileStamp::of(path_);
        return snap;
    }
    // The stamp comes from the descriptor we read, so it names exactly these bytes.
    struct stat st {};
    QByteArray data;
    if (::fstat(fd.get(), &st) != 0)
        snap.error = errno;
    else if (S_ISDIR(st.st_mode))
        snap.error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        snap.error = EINVAL;
    else if (!readAll(fd.get(), data, maxFileSize))
        snap.error = errno;
    if (snap.error) {
        snap.status = Status::unreadable;
        snap.stamp = FileStamp::of(path_);
        return snap;
    }
    snap.stamp = stampOf(st);
    // The program never writes a file this large; reading one whole on every
    // change would let any process that can write it stall each capture.
    if (data.size() > maxFileSize) {
        snap.status = Status::corrupt;
        return snap;
    }
    const std::optional<QVariant> doc = jsonDecode(data);
    if (!doc || doc->typeId() != QMetaType::QVariantMap) {
        snap.status = Status::corrupt;
        return snap;
    }
    snap.status = Status::ok;
    snap.values = doc->toMap();
    return snap;
}

SettingsFile::Snapshot SettingsFile::readSettled() const
{
    // An editor that rewrites the file in place (`printf ... > defaults.json`)
    // truncates it first and writes afterwards, maybe in several pieces and
    // with pauses when the machine is busy: a read in between sees an empty
    // or cut-off document. Only a document that has not changed for a moment
    // and still does not parse is corrupt.
    Snapshot snap = read();
    for (qint64 waited = 0; snap.status == Status::corrupt; waited += settlePollMilliseconds) {
        timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const qint64 age = (qint64(now.tv_sec) - qint64(snap.stamp.mtime.tv_sec)) * 1000
            + (qint64(now.tv_nsec) - qint64(snap.stamp.mtime.tv_nsec)) / 1'000'000;
        // A time stamp from the future says nothing about a writer: judge the bytes as they are.
        if (age >= settleQuietMilliseconds || age < 0)
            return snap;
        if (waited >= settleMaxMilliseconds) {
            // Still changing after all that: leave it alone this time.
            snap.status = Status::unreadable;
            snap.error = EAGAIN;
            return snap;
        }
        ::usleep(useconds_t(std::min(settlePollMilliseconds, settleQuietMilliseconds - age)) * 1000);
        snap = read();
    }
    return snap;
}

SettingsFile::Snapshot SettingsFile::readHandlingCorruption() const
{
    Snapshot snap = readSettled();
    if (snap.status != Status::corrupt)
        return snap;
    const std::optional<QString> copy = moveAside();
    if (!copy) {
        // Still there and still corrupt: it reads as empty, and no write may replace it.
        snap.status = Status::unreadable;
        snap.error = errno;
        return snap;
    }
    Snapshot moved;
    moved.status = Status::corrupt;
    moved.stamp = FileStamp::of(path_);
    moved.setAsideCopy = *copy;
    return moved;
}

SettingsFile::Snapshot SettingsFile::load() const
{
    Snapshot snap = read();
    if (snap.status != Status::corrupt)
        return snap;
    FileLock lock(lockPath());
    if (!lock.isLocked()) {
        // FileLock leaves errno as its open or flock set it.
        snap.status = Status::unreadable;
        snap.error = errno;
        return snap;
    }
    // Another process may have replaced the file between our read and the lock.
    return readHandlingCorruption();
}

std::optional<QString> SettingsFile::moveAside() const
{
    const QString base = path_ + QStringLiteral(".corrupt-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n) {
        if (n > 1000) {
            errno = EEXIST;
            return std::nullopt;
        }
        target = base + QLatin1Char('-') + QString::number(n);
    }
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target).constData()) != 0)
        return std::nullopt;
    return QFileInfo(target).absoluteFilePath();
}

SettingsFile::UpdateResult SettingsFile::update(const std::function<bool(QVariantMap &)> &change) const
{
    UpdateResult result;
    const QFileInfo info(path_);
    result.error = makeFolders(info.absolutePath());
    if (result.error)
        return result;
    FileLock lock(lockPath());
    if (!lock.isLocked()) {
        result.error = errno;
        return result;
    }
    Snapshot current = readHandlingCorruption();
    result.setAsideCopy = current.setAsideCopy;
    if (current.status == Status::unreadable) {
        result.error = current.error;
        return result;
    }
    if (!change(current.values)) {
        result.saved = std::move(current);
        return result;
    }
    result.error = writeAtomically(current.values);
    if (result.error)
        return result;
    Snapshot written;
    written.status = Status::ok;
    written.values = current.values;
    written.stamp = FileStamp::of(path_);
    result.saved = std::move(written);
    return result;
}

void SettingsFile::removeStaleTemporaries() const
{
    // Called under the lock, and every writer keeps its temporary file only
    // while it holds the lock: any temporary file there now belongs to a
    // writer that was killed.
    const QFileInfo info(path_);
    const QString prefix = info.fileName() + QStringLiteral(".tmp-");
    const QDir dir = info.absoluteDir();
    const QStringList names = dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        if (isTemporaryName(name, prefix))
            ::unlink(QFile::encodeName(dir.filePath(name)).constData());
}

int SettingsFile::writeAtomically(const QVariantMap &values) const
{
    const QByteArray data = jsonEncode(values, true);
    // A file the next read would refuse must not replace a readable one.
    if (data.size() > maxFileSize)
        return EFBIG;
    if (!jsonDecode(data))
        return EINVAL;
    removeStaleTemporaries();
    const QFileInfo info(path_);
    QByteArray tempName = QFile::encodeName(path_) + ".tmp-XXXXXX";
    UniqueFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (!fd)
        return errno;
    const bool written = writeAll(fd.get(), data) && fsyncRetrying(fd.get()) == 0 && fd.close();
    if (!written || ::rename(tempName.constData(), QFile::encodeName(path_).constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return error;
    }
    // The rename itself is only durable once the directory is synced.
    UniqueFd dir(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir)
        fsyncRetrying(dir.get());
    return 0;
}

} // namespace orvel
