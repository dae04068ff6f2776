// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace orvel {

// Where the running program is installed, found from the executable's own
// folder. Two installed forms are known:
//
//   bundle  a relocatable Orvel.app/ folder: bin/<executable>, Info.json
//           beside bin/, Resources/, libexec/orvel-capture and
//           libexec/orvel-desktop.so. The updater may
//           replace it as a whole.
//   system  a system package under a prefix (/usr): bin/<executable>,
//           libexec/orvel/{orvel-capture,orvel-desktop.so}, share/orvel/Info.json and the
//           resources in share/orvel/. The package manager owns those files;
//           nothing of Orvel's may replace them.
//
// Anything else is a build tree, whose information comes from values compiled
// in. The same executable runs in each form: only what surrounds it differs.
class MainBundle {
public:
    enum class Layout { buildTree, bundle, system };

    struct Location {
        Layout layout = Layout::buildTree;
        // The bundle folder or the prefix; empty for a build tree.
        QString root;
    };

    // The form an executable in `executableFolder` runs in.
    static Location locate(const QString &executableFolder);
    // The same for the running program.
    static Location locate();

    // The bundle folder, when the executable lives in a relocatable bundle.
    // Nothing for a system package: it is not ours to replace.
    static std::optional<QString> path();
    // The information keys (CFBundleIdentifier, CFBundleVersion,
    // CFBundleShortVersionString, CFBundleDisplayName, CFBundleName), read
    // afresh at every call; values keep their JSON types.
    static QVariantMap info();
    // A file of the program's resources by name; nothing when absent.
    static std::optional<QString> resource(const QString &name);

    // The same for a bundle folder given by path (the updater reads the new one).
    static std::optional<QVariantMap> infoAt(const QString &bundlePath);

    // "CFBundleVersion" of an information dictionary as a number: text made of
    // an optional sign and decimal digits, within 64 bits; anything else is 0.
    static qint64 buildNumber(const QVariantMap &info);
};

} // namespace orvel
