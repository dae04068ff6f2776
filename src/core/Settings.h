// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace orvel {

// What lands on the clipboard after a capture. The order is the stored index.
enum class PasteMode { fileURL, imageJPEG, path };
// What happens once the clipboard holds the capture.
enum class PasteBehavior { waitForClick, immediate, manual };

namespace keys {
inline const QString pasteMode = QStringLiteral("pasteMode");
inline const QString maxSide = QStringLiteral("maxSide");
inline const QString quality = QStringLiteral("quality");
inline const QString pasteBehavior = QStringLiteral("pasteBehavior");
inline const QString waitSeconds = QStringLiteral("waitSeconds");
inline const QString playSound = QStringLiteral("playSound");
inline const QString shortcutInteractive = QStringLiteral("shortcutInteractive");
inline const QString shortcutFullScreen = QStringLiteral("shortcutFullScreen");
} // namespace keys

// How a setting is read back: with the typed reader of that type.
enum class SettingType { string, integer, real, boolean };

// The numbers a setting means something between, both included.
struct SettingRange {
    double minimum;
    double maximum;
};

struct SettingDefinition {
    QString key;
    SettingType type;
    QVariant registeredDefault;
    // What the program makes use of; `orvel defaults write` refuses a number
    // outside it, and the readers below raise a stored one to its minimum.
    std::optional<SettingRange> range = std::nullopt;
};

// Every setting of the program with its type, registered default and range;
// the registration, the readers below and the command line all work from
// this one table.
const std::vector<SettingDefinition> &settingDefinitions();

// The value of a setting of the table as its declared type reads it from the
// standard store: a QString or nothing, a qint64, a double or a bool.
QVariant settingValue(const QString &key);

// The setting of the table with that key, or nothing for a key Orvel does not know.
const SettingDefinition *findSetting(const QString &key);

// Whether a stored value, read as the setting's typed reader reads it, lies
// within its range; true for a setting without one.
bool isWithinRange(const SettingDefinition &setting, const QVariant &value);

// Registers the eight defaults in the standard store's registration domain.
void registerDefaultSettings();

PasteMode pasteMode();
PasteBehavior pasteBehavior();
QString rawValue(PasteMode mode);
QString rawValue(PasteBehavior behavior);

// The use-site rules: each reads the store at the moment of the call.
int effectiveMaxSide();       // stored value if above its minimum (400), else 400
double jpegQuality();         // exactly as stored
int effectiveWaitSeconds();   // stored value if above its minimum (2), else 2
bool playSound();             // false unless true is stored

} // namespace orvel
