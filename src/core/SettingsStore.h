// SPDX-License-Identifier: MIT
#pragma once

#include "SettingsFile.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvel {

// A typed user-defaults store: a registration domain kept in memory and a
// persistent domain in one JSON file. Reads follow the typed-reader rules (a
// value of the wrong type reads as zero or none); every write replaces the
// file atomically; edits made by another process are seen at the next read.
// Safe to use from any thread.
class SettingsStore {
public:
    // The program's own store: $XDG_CONFIG_HOME/orvel/defaults.json.
    static SettingsStore &standard();
    static QString standardPath();

    explicit SettingsStore(QString filePath);

    // Values used when the persistent domain holds nothing for a key. Never written to disk.
    void registerDefaults(const QVariantMap &defaults);

    // The stored value, else the registered one; an invalid QVariant when neither exists.
    QVariant object(const QString &key) const;
    std::optional<QString> string(const QString &key) const;
    qint64 integer(const QString &key) const;
    double real(const QString &key) const;
    bool boolean(const QString &key) const;

    // The rules of integer() and real() applied to one value.
    static qint64 integerOf(const QVariant &value);
    static double realOf(const QVariant &value);

    // Accepted value types: QString, bool, integers, double, QVariantMap (and lists of those);
    // an invalid QVariant removes the key. Returns false when the change could not be saved
    // (or the type is not storable), and puts the system's reason ("Read-only file system")
    // in `whyNot`; a saved-failed change still holds in memory for this run.
    bool setValue(const QString &key, const QVariant &value, QString *whyNot = nullptr);
    bool remove(const QString &key, QString *whyNot = nullptr);

    QVariantMap persistentDomain() const;
    QString filePath() const { return path_; }

    // The system's reason the file could not be read ("Is a directory",
    // "Permission denied"), empty when it was read or is missing. Until it
    // can be read, the persistent domain reads as empty and no change is saved.
    QString readError() const;

    // Told the full path of each copy the store makes of a file it could not
    // make sense of (the file is moved aside and its settings are gone): once
    // per copy, on the thread whose read or write found it, outside the
    // store's lock. Empty: nobody is told.
    using SetAsideHandler = std::function<void(const QString &copy)>;
    void setSetAsideHandler(SetAsideHandler handler);

    // The system's words for an errno value.
    static QString systemReason(int error);

private:
    // Rereads the file when another process has changed it, and gives the
    // copy it made of a corrupt file, if any. Caller holds mutex_.
    QString refresh() const;
    bool apply(const QString &key, const std::optional<QVariant> &value, QString *whyNot);
    // Calls the handler with each copy made; the caller does not hold mutex_.
    void announceSetAside(const QStringList &copies) const;

    QString path_;
    SettingsFile file_;
    mutable QMutex mutex_;
    QVariantMap registered_;
    // The persistent domain as last read or written, and the file version it came from.
    mutable QVariantMap cache_;
    mutable FileStamp stamp_;
    // Why the file could not be read at the last reread, an errno value; 0 when it could.
    mutable int readError_ = 0;
    mutable bool loaded_ = false;
    SetAsideHandler setAsideHandler_;
};

} // namespace orvel
