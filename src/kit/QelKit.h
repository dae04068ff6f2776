// SPDX-License-Identifier: MIT
#pragma once

#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvel {

// What the kit reaches outside itself. The defaults are the real services; tests
// replace members to observe them, and restore them with resetKitServices().
struct KitServices {
    // The information keys of the running program (MainBundle::info()).
    std::function<QVariantMap()> info;
    // A file of the program's resources by name (MainBundle::resource()).
    std::function<std::optional<QString>(const QString &)> resource;
    // The manual update check (QelRemote::checkNow()).
    std::function<void()> checkForUpdates;
    // Ends the program (QCoreApplication::quit()).
    std::function<void()> quit;
    // Hands an address or a file to the desktop's opener (QDesktopServices).
    std::function<void(const QUrl &)> openUrl;
};

KitServices &kitServices();
void resetKitServices();

// The program's settings window, given once at launch. While none is set the
// kit menu has no settings entry.
void setKitSettingsHook(std::function<void()> hook);
bool hasKitSettingsHook();
// Runs the hook when there is one.
void runKitSettingsHook();

// The program's name for display: CFBundleDisplayName when it is text, else a
// fixed fallback. Read afresh at every call.
QString kitDisplayName();
QString kitDisplayName(const QVariantMap &info);

// "<short version> (<build>)"; a value that is missing or not text counts as empty.
QString kitVersionText();
QString kitVersionText(const QVariantMap &info);

// The maker's web site and the bare host name shown for it.
QUrl kitWebSite();
QString kitWebSiteHost();
// The maker's one-line notice of the about view.
QString kitNotice();

// The program's icon at a given side (the application's window icon), or a
// drawn stand-in when the program has none.
QPixmap kitAppIcon(int side);

} // namespace orvel
