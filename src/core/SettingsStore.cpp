// SPDX-License-Identifier: MIT
#include "SettingsStore.h"

#include "JsonCodec.h"

#include <QDir>
#include <QMutexLocker>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvel {

namespace {

// Serves settings from a cached copy of one JSON file laid over defaults held in memory, and
// converts the value found to the type asked for. Reads go through refresh(), which reloads the
// file only when its stamp has changed; writes go through apply(), which edits the file by way of
// SettingsFile and takes the result as the new cache. One mutex guards the cache, its stamp, the
// read error, the defaults and the handler. Paths of corrupt files moved aside are collected under
// that mutex and announced after it is released.
enum class NumberKind { none, boolean, signedInteger, unsignedInteger, real };

// Text is no number here, even when it holds digits: a stored "5" reads as 0 through toInteger()
// and as false through toBoolean().
NumberKind numberKind(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return NumberKind::boolean;
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
        return NumberKind::signedInteger;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return NumberKind::unsignedInteger;
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberKind::real;
    default:
        return NumberKind::none;
    }
}

qint64 toInteger(const QVariant &v)
{
    constexpr qint64 maxInt = std::numeric_limits<qint64>::max();
    constexpr qint64 minInt = std::numeric_limits<qint64>::min();
    switch (numberKind(v)) {
    case NumberKind::boolean:
        return v.toBool() ? 1 : 0;
    case NumberKind::signedInteger:
        return v.toLongLong();
    case NumberKind::unsignedInteger:
        // Values beyond the signed range stop at the maximum instead of wrapping to a negative
        // number.
        return v.toULongLong() > quint64(maxInt) ? maxInt : qint64(v.toULongLong());
    case NumberKind::real: {
        // Rounds toward zero: 399.9 gives 399 and -0.5 gives 0.
        const double d = std::trunc(v.toDouble());
        if (std::isnan(d))
            return 0;
        // As a double this literal is 2^63, one more than maxInt, hence >=. The limits must be
        // tested before the cast below, which is undefined for a value qint64 cannot hold.
        if (d >= 9223372036854775807.0)
            return maxInt;
        if (d <= -9223372036854775808.0)
            return minInt;
        return qint64(d);
    }
    case NumberKind::none:
        break;
    }
    return 0;
}

double toReal(const QVariant &v)
{
    switch (numberKind(v)) {
    case NumberKind::boolean:
        return v.toBool() ? 1.0 : 0.0;
    case NumberKind::signedInteger:
        return double(v.toLongLong());
    case NumberKind::unsignedInteger:
        return double(v.toULongLong());
    case NumberKind::real:
        return v.toDouble();
    case NumberKind::none:
        break;
    }
    return 0.0;
}

bool toBoolean(const QVariant &v)
{
    switch (numberKind(v)) {
    case NumberKind::boolean:
        return v.toBool();
    case NumberKind::signedInteger:
        return v.toLongLong() != 0;
    case NumberKind::unsignedInteger:
        return v.toULongLong() != 0;
    case NumberKind::real: {
        const double d = v.toDouble();
        // NaN compares unequal to 0.0 and would otherwise read as true. Nothing is truncated, so
        // 0.4 is true here although toInteger() makes it 0.
        return !std::isnan(d) && d != 0.0;
    }
    case NumberKind::none:
        break;
    }
    return false;
}

// Checks containers down to their last element, so one unsupported value inside a list or map
// rejects the whole. NaN and the infinities are refused because JSON has no way to write them.
bool isStorable(const QVariant &v)
{
    if (numberKind(v) != NumberKind::none)
        return !(numberKind(v) == NumberKind::real && !std::isfinite(v.toDouble()));
    switch (v.typeId()) {
    case QMetaType::QString:
    case QMetaType::QStringList:
        return true;
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!isStorable(it.value()))
                return false;
        return true;
    }
    case QMetaType::QVariantList: {
        const QVariantList list = v.toList();
        for (const QVariant &item : list)
            if (!isStorable(item))
                return false;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

// The path is worked out on the first call; a later change of XDG_CONFIG_HOME has no effect on
// this store.
SettingsStore &SettingsStore::standard()
{
    static SettingsStore store(standardPath());
    return store;
}

QString SettingsStore::standardPath()
{
    // The XDG base directory rules ignore a relative XDG_CONFIG_HOME.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/orvel/defaults.json"));
}

SettingsStore::SettingsStore(QString filePath) : path_(filePath), file_(std::move(filePath)) {}

// Kept in memory only and never written to the file. A key registered again takes the newer
// default.
void SettingsStore::registerDefaults(const QVariantMap &defaults)
{
    QMutexLocker lock(&mutex_);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        registered_.insert(it.key(), it.value());
}

// The caller must hold mutex_. Returns where a corrupt file was moved, or an empty string, and the
// caller passes that to announceSetAside() once the mutex is released.
QString SettingsStore::refresh() const
{
    // One stat per read: cheap, and it is what lets a shell edit show up at
    // the next menu rebuild or capture.
    if (loaded_ && FileStamp::of(path_) == stamp_)
        return {};
    SettingsFile::Snapshot snap = file_.load();
    cache_ = std::move(snap.values);
    stamp_ = snap.stamp;
    // An unreadable file leaves the cache empty, so reads fall back to the registered defaults
    // while this keeps the reason.
    readError_ = snap.status == SettingsFile::Status::unreadable ? snap.error : 0;
    loaded_ = true;
    return snap.setAsideCopy;
}

void SettingsStore::setSetAsideHandler(SetAsideHandler handler)
{
    QMutexLocker lock(&mutex_);
    setAsideHandler_ = std::move(handler);
}

void SettingsStore::announceSetAside(const QStringList &copies) const
{
    SetAsideHandler handler;
    {
        QMutexLocker lock(&mutex_);
        // Copied so that the call below runs without the mutex: a handler may then use the store
        // itself.
        handler = setAsideHandler_;
    }
    if (!handler)
        return;
    for (const QString &copy : copies)
        if (!copy.isEmpty())
            handler(copy);
}

QString SettingsStore::systemReason(int error)
{
    // Nothing failed without a reason: a missing one is still no success.
    return QString::fromLocal8Bit(std::strerror(error ? error : EIO));
}

QVariant SettingsStore::object(const QString &key) const
{
    QString copy;
    QVariant value;
    {
        QMutexLocker lock(&mutex_);
        copy = refresh();
        auto it = cache_.constFind(key);
        // A key in the file hides its default even when the value has the wrong type: with maxSide
        // stored as "1200" in quotes, integer() gives 0, not the registered 1800.
        value = it != cache_.cend() ? *it : registered_.value(key);
    }
    announceSetAside({copy});
    return value;
}

QString SettingsStore::readError() const
{
    QString copy;
    int error = 0;
    {
        QMutexLocker lock(&mutex_);
        copy = refresh();
        error = readError_;
    }
    announceSetAside({copy});
    return error ? systemReason(error) : QString();
}

std::optional<QString> SettingsStore::string(const QString &key) const
{
    const QVariant v = object(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

qint64 SettingsStore::integer(const QString &key) const { return toInteger(object(key)); }

double SettingsStore::real(const QString &key) const { return toReal(object(key)); }

qint64 SettingsStore::integerOf(const QVariant &value) { return toInteger(value); }

double SettingsStore::realOf(const QVariant &value) { return toReal(value); }

bool SettingsStore::boolean(const QString &key) const { return toBoolean(object(key)); }

bool SettingsStore::apply(const QString &key, const std::optional<QVariant> &value, QString *whyNot)
{
    QStringList copies;
    int error = 0;
    {
        QMutexLocker lock(&mutex_);
        // Brings the cache up to date first, since a failed save applies the change to it.
        copies << refresh();
        auto change = [&](QVariantMap &values) {
            if (!value)
                return values.remove(key) > 0;
            auto it = values.find(key);
            // The types are compared as well because QVariant finds 1 and true equal; without
            // that, replacing one by the other would be taken for no change and not be saved.
            if (it != values.end() && it->typeId() == value->typeId() && *it == *value)
                return false;
            values.insert(key, *value);
            return true;
        };
        const SettingsFile::UpdateResult result = file_.update(change);
        copies << result.setAsideCopy;
        if (result.saved) {
            // Taking the stamp along with the values spares the next refresh() from reloading what
            // was just written. A change that altered nothing also arrives here and counts as
            // success.
            cache_ = result.saved->values;
            stamp_ = result.saved->stamp;
            readError_ = 0;
        } else {
            // Not saved: the change still holds for this run, until the file changes.
            change(cache_);
            error = result.error ? result.error : EIO;
        }
    }
    announceSetAside(copies);
    if (error && whyNot)
        *whyNot = systemReason(error);
    return !error;
}

bool SettingsStore::setValue(const QString &key, const QVariant &value, QString *whyNot)
{
    // An invalid QVariant means "no value": the key leaves the file and its registered default
    // shows again.
    if (!value.isValid())
        return remove(key, whyNot);
    // Store what a reread of the file would give (qlonglong for every integer
    // type, a map for a map), so a value reads the same before and after a reload.
    const std::optional<QVariant> canonical =
        isStorable(value) ? jsonDecode(jsonEncode(value, false)) : std::optional<QVariant>();
    // Refused before apply(), so neither the file nor the cache changes.
    if (!canonical) {
        if (whyNot)
            *whyNot = systemReason(EINVAL);
        return false;
    }
    return apply(key, *canonical, whyNot);
}

bool SettingsStore::remove(const QString &key, QString *whyNot) { return apply(key, std::nullopt, whyNot); }

// Only what the file holds, plus changes that could not be saved in this run; registered defaults
// are left out.
QVariantMap SettingsStore::persistentDomain() const
{
    QString copy;
    QVariantMap domain;
    {
        QMutexLocker lock(&mutex_);
        copy = refresh();
        domain = cache_;
    }
    announceSetAside({copy});
    return domain;
}

} // namespace orvel
