#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvel {

// The running program's bundle: an installed Orvel.app/ folder (bin/ holds the
// executable, Info.json the information keys, Resources/ the resources), found
// from the executable's own path. Run from a build tree there is no bundle and
// the information comes from values compiled in.
class MainBundle {
public:
    // The bundle folder, when the executable lives in one.
    static std::optional<QString> path();
    // The information keys (CFBundleIdentifier, CFBundleVersion,
    // CFBundleShortVersionString, CFBundleDisplayName, CFBundleName), read
    // afresh at every call; values keep their JSON types.
    static QVariantMap info();
    // A file of Resources/ by name; nothing when absent.
    static std::optional<QString> resource(const QString &name);

    // The same for a bundle folder given by path (the updater reads the new one).
    static std::optional<QVariantMap> infoAt(const QString &bundlePath);

    // "CFBundleVersion" of an information dictionary as a number: text made of
    // an optional sign and decimal digits, within 64 bits; anything else is 0.
    static qint64 buildNumber(const QVariantMap &info);
};

} // namespace orvel
