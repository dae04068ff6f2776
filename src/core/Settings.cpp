// SPDX-License-Identifier: MIT
#include "Settings.h"

#include "SettingsStore.h"
#include "Shortcut.h"

#include <algorithm>
#include <limits>

namespace orvel {

namespace {

// Keeps one table of the settings, with type, registered default and optional range, and reads
// every setting through it. settingValue() looks up the declared type and picks the matching
// reader of the standard store; the small accessors at the end turn that value into an enum or
// number and replace what they cannot use with a fallback. registerDefaultSettings() has to run
// before the first read, or a key missing from the file reads as empty, 0 or false instead of its
// default.
int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// For keys that must be in the table. Where asserts are compiled out, an unknown key gets the
// first row and is then read as a string.
const SettingDefinition &definition(const QString &key)
{
    const SettingDefinition *found = findSetting(key);
    Q_ASSERT_X(found, "settingValue", "key missing from the settings table");
    return found ? *found : settingDefinitions().front();
}

// The stored integer, raised to the setting's minimum.
int atLeastMinimum(const QString &key)
{
    const qint64 stored = settingValue(key).toLongLong();
    // The range is dereferenced unchecked, so the key's row must have one, as maxSide and
    // waitSeconds do.
    const qint64 minimum = qint64(definition(key).range->minimum);
    // For maxSide a stored 300 gives 400 and 5000 stays 5000. The maximum is not applied here;
    // only the int range limits large values.
    return stored > minimum ? clampToInt(stored) : int(minimum);
}

} // namespace

const std::vector<SettingDefinition> &settingDefinitions()
{
    // Built on the first call and never changed after, so pointers from findSetting() stay valid
    // while the program runs.
    static const std::vector<SettingDefinition> table{
        {keys::pasteMode, SettingType::string, rawValue(PasteMode::fileURL)},
        // The encoder believes no picture larger than an X screen, 32767
        // pixels a side: a longer side would never be reached.
        {keys::maxSide, SettingType::integer, qlonglong(1800), SettingRange{400, 32767}},
        // The encoder's quality from 0 % to 100 % (it encodes 0 as 1 %).
        {keys::quality, SettingType::real, 0.72, SettingRange{0, 1}},
        {keys::pasteBehavior, SettingType::string, rawValue(PasteBehavior::waitForClick)},
        // At most what the settings window's field shows: four digits.
        {keys::waitSeconds, SettingType::integer, qlonglong(5), SettingRange{2, 9999}},
        {keys::playSound, SettingType::boolean, false},
        {keys::shortcutInteractive, SettingType::string, storageString(defaultShortcut(ShortcutSlot::interactive))},
        {keys::shortcutFullScreen, SettingType::string, storageString(defaultShortcut(ShortcutSlot::fullScreen))},
    };
    return table;
}

const SettingDefinition *findSetting(const QString &key)
{
    const auto &table = settingDefinitions();
    auto it = std::find_if(table.begin(), table.end(), [&](const SettingDefinition &d) { return d.key == key; });
    return it == table.end() ? nullptr : &*it;
}

bool isWithinRange(const SettingDefinition &setting, const QVariant &value)
{
    if (!setting.range)
        return true;
    // Compared as the program will read it: 399.9 is 399 to an integer setting.
    const double read = setting.type == SettingType::integer ? double(SettingsStore::integerOf(value))
                                                             : SettingsStore::realOf(value);
    // Both ends pass, 400 as well as 32767 for maxSide. A NaN in a real setting fails both
    // comparisons and so counts as outside.
    return read >= setting.range->minimum && read <= setting.range->maximum;
}

QVariant settingValue(const QString &key)
{
    const SettingsStore &store = SettingsStore::standard();
    switch (definition(key).type) {
    case SettingType::string:
        // A stored value that is not a string gives an invalid QVariant, whose toString() is
        // empty, so pasteMode() and pasteBehavior() end at their fallbacks.
        if (auto s = store.string(key))
            return *s;
        return {};
    case SettingType::integer:
        return QVariant::fromValue<qlonglong>(store.integer(key));
    case SettingType::real:
        return store.real(key);
    case SettingType::boolean:
        return store.boolean(key);
    }
    return {};
}

void registerDefaultSettings()
{
    QVariantMap defaults;
    for (const SettingDefinition &d : settingDefinitions())
        defaults.insert(d.key, d.registeredDefault);
    SettingsStore::standard().registerDefaults(defaults);
}

// These strings are the stored form that pasteMode() compares with: changing one makes values
// already saved under it read as fileURL.
QString rawValue(PasteMode mode)
{
    switch (mode) {
    case PasteMode::fileURL:
        return QStringLiteral("fileURL");
    case PasteMode::imageJPEG:
        return QStringLiteral("imageJPEG");
    case PasteMode::path:
        return QStringLiteral("path");
    }
    return QStringLiteral("fileURL");
}

QString rawValue(PasteBehavior behavior)
{
    switch (behavior) {
    case PasteBehavior::waitForClick:
        return QStringLiteral("waitForClick");
    case PasteBehavior::immediate:
        return QStringLiteral("immediate");
    case PasteBehavior::manual:
        return QStringLiteral("manual");
    }
    return QStringLiteral("waitForClick");
}

PasteMode pasteMode()
{
    const QString stored = settingValue(keys::pasteMode).toString();
    // "image" is accepted as another name of the JPEG-bytes mode.
    if (stored == QLatin1String("image"))
        return PasteMode::imageJPEG;
    // The match is exact, case included. A new mode has to be added to this list too, or its
    // stored name falls through to fileURL.
    for (PasteMode mode : {PasteMode::fileURL, PasteMode::imageJPEG, PasteMode::path})
        if (stored == rawValue(mode))
            return mode;
    return PasteMode::fileURL;
}

PasteBehavior pasteBehavior()
{
    const QString stored = settingValue(keys::pasteBehavior).toString();
    for (PasteBehavior b : {PasteBehavior::waitForClick, PasteBehavior::immediate, PasteBehavior::manual})
        if (stored == rawValue(b))
            return b;
    return PasteBehavior::waitForClick;
}

int effectiveMaxSide() { return atLeastMinimum(keys::maxSide); }

double jpegQuality() { return settingValue(keys::quality).toDouble(); }

int effectiveWaitSeconds() { return atLeastMinimum(keys::waitSeconds); }

bool playSound() { return settingValue(keys::playSound).toBool(); }

} // namespace orvel
