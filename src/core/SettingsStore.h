// SPDX-License-Identifier: MIT
#pragma once

#include "SettingsFile.h"

#include <QMutex>
#include <QString>
#include <QVariant>
#include <QVariantMap>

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
    // (or the type is not storable); a saved-failed change still holds in memory for this run.
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);

    QVariantMap persistentDomain() const;
    QString filePath() const { return path_; }

private:
    // Rereads the file when another process has changed it. Caller holds mutex_.
    void refresh() const;
    bool apply(const QString &key, const std::optional<QVariant> &value);

    QString path_;
    SettingsFile file_;
    mutable QMutex mutex_;
    QVariantMap registered_;
    // The persistent domain as last read or written, and the file version it came from.
    mutable QVariantMap cache_;
    mutable FileStamp stamp_;
    mutable bool loaded_ = false;
};

} // namespace orvel
