// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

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

struct SettingDefinition {
    QString key;
    SettingType type;
    QVariant registeredDefault;
};

// Every setting of the program with its type and registered default; the
// registration and the readers below both work from this one table.
const std::vector<SettingDefinition> &settingDefinitions();

// The value of a setting of the table as its declared type reads it from the
// standard store: a QString or nothing, a qint64, a double or a bool.
QVariant settingValue(const QString &key);

// Registers the eight defaults in the standard store's registration domain.
void registerDefaultSettings();

PasteMode pasteMode();
PasteBehavior pasteBehavior();
QString rawValue(PasteMode mode);
QString rawValue(PasteBehavior behavior);

// The use-site rules: each reads the store at the moment of the call.
int effectiveMaxSide();       // stored value if above 400, else 400
double jpegQuality();         // exactly as stored
int effectiveWaitSeconds();   // stored value if above 2, else 2
bool playSound();             // false unless true is stored

} // namespace orvel
