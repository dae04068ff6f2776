// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariantMap>

#include <ctime>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace orvel {

// What identifies one version of the file on disk. An atomic replace gives a
// new inode; an in-place edit changes the size or the nanosecond mtime.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec mtime{};

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &other) const;
};

// The persistent domain's file: one JSON object, replaced atomically on every
// change, shared with other processes (the `orvel defaults` command, a second
// instance) through an advisory lock on a sibling file. Not thread-safe on its
// own; the store serialises the calls.
class SettingsFile {
public:
    enum class Status {
        missing,    // no file: an empty domain
        ok,
        corrupt,    // moved aside, reads as empty
        unreadable, // there but not readable (or could not be moved aside): leave it alone
    };

    struct Snapshot {
        Status status = Status::missing;
        QVariantMap values;
        FileStamp stamp;
        // unreadable: why, as an errno value.
        int error = 0;
        // corrupt: where this call moved the file.
        QString setAsideCopy;
    };

    struct UpdateResult {
        // The contents as they now are on disk; nothing when they could not be saved.
        std::optional<Snapshot> saved;
        // Why not, as an errno value.
        int error = 0;
        // Where a corrupt file found on the way was moved.
        QString setAsideCopy;
    };

    // Larger files are refused as corrupt, and never written.
    static constexpr qint64 maxFileSize = 1024 * 1024;

    explicit SettingsFile(QString path);

    const QString &path() const { return path_; }
    QString lockPath() const { return path_ + QStringLiteral(".lock"); }

    // Reads the file as it is now. A corrupt file is moved aside under the lock
    // first, so that a writer that replaced it meanwhile is not undone.
    Snapshot load() const;

    // Read-modify-write under the lock: `change` edits the current contents
    // and says whether it changed anything; if so they are written to a
    // temporary file, synced and renamed over the file. Gives the resulting
    // snapshot, or the reason the file could not be written (or is
    // unreadable, which a write would destroy).
    UpdateResult update(const std::function<bool(QVariantMap &)> &change) const;

private:
    // A corrupt read is taken for an in-place write in progress while the file
    // changed less than the quiet time ago, for at most the longest wait.
    static constexpr qint64 settleQuietMilliseconds = 500;
    static constexpr qint64 settlePollMilliseconds = 25;
    static constexpr qint64 settleMaxMilliseconds = 3000;

    Snapshot read() const;
    Snapshot readSettled() const;
    Snapshot readHandlingCorruption() const;
    void removeStaleTemporaries() const;
    // The copy's path, or nothing with errno set.
    std::optional<QString> moveAside() const;
    // 0, or the errno value of the step that failed.
    int writeAtomically(const QVariantMap &values) const;

    QString path_;
};

} // namespace orvel
