// SPDX-License-Identifier: MIT
#include "DesktopRoutes.h"

#include "core/Logging.h"
#include "platform/wayland/kwin/KWinRoutes.h"
#include "platform/wayland/portal/PortalRoutes.h"
#include "platform/wayland/wlroots/SwayRoutes.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace orvel {

std::unique_ptr<DesktopRoutes> pickDesktopRoutes()
{
    // What answers decides, not what the session calls itself: a nested or
    // renamed session still gets the routes that work.
    if (!qEnvironmentVariableIsEmpty("SWAYSOCK")) {
        qCDebug(lcPlatform) << "desktop routes: sway, for SWAYSOCK" << qgetenv("SWAYSOCK");
        return std::make_unique<SwayRoutes>();
    }
    const QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    if (bus && bus->isServiceRegistered(QStringLiteral("org.kde.KWin"))) {
        qCDebug(lcPlatform) << "desktop routes: KWin, which answers on the session bus";
        return std::make_unique<KWinRoutes>();
    }
    qCDebug(lcPlatform) << "desktop routes: the portals (no SWAYSOCK, no org.kde.KWin on the session bus)";
    return std::make_unique<PortalRoutes>();
}

} // namespace orvel
