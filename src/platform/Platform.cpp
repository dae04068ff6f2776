// SPDX-License-Identifier: MIT
#include "Platform.h"

#include "platform/wayland/WaylandPlatform.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "platform/x11/X11Platform.h"

#include "core/KeyNames.h"
#include "core/Logging.h"

#include <QByteArray>
#include <QCoreApplication>

#include <mutex>

namespace orvel {

namespace {
// Holds the one backend of the process and decides which kind to build from what platformKind()
// answers. platform() builds it on first use, while installPlatform() swaps another in; both work
// under the same lock. desktopProblem() stands apart: it builds no backend and only checks whether
// the display of the chosen kind can be reached. The mutex is not recursive, so a backend's
// constructor, which runs inside platform(), must not call platform() itself.
std::mutex platformMutex;
// Null before first use and again after installPlatform(nullptr); the next platform() call then
// builds a backend from the environment.
std::unique_ptr<Platform> current;

// Key names (core) ask whichever backend is current at the moment of asking.
std::optional<QString> currentLayoutLabel(std::uint32_t evdevCode) { return platform().keyLayout().label(evdevCode); }
} // namespace

QString desktopProblem()
{
    switch (platformKind()) {
    case PlatformKind::wayland: {
        std::string why;
        if (WaylandDisplay::connect(why))
            return {};
        return QStringLiteral("orvel: %1.\nStart it inside the desktop session, or set WAYLAND_DISPLAY to its "
                              "compositor (ORVEL_PLATFORM=x11 uses the X11 display instead).\n")
            .arg(QString::fromStdString(why));
    }
    case PlatformKind::x11: break;
    }
    // Only the variable is looked at here, no connection is tried, unlike the Wayland case above,
    // which really connects.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    return QStringLiteral("orvel: no display. Orvel is a desktop program: start it inside a desktop session\n"
                          "(orvel capture and orvel defaults work in a terminal of that session).\n");
}

std::unique_ptr<Platform> makePlatform()
{
    const QByteArray forced = qgetenv("ORVEL_PLATFORM");
    const char *why = !forced.isEmpty() ? "ORVEL_PLATFORM" : "the session";
    switch (platformKind()) {
    case PlatformKind::wayland:
        qCDebug(lcPlatform) << "backend: wayland, chosen by" << why << "( WAYLAND_DISPLAY" << qgetenv("WAYLAND_DISPLAY")
                            << "XDG_SESSION_TYPE" << qgetenv("XDG_SESSION_TYPE") << ")";
        return std::make_unique<WaylandPlatform>();
    case PlatformKind::x11: break;
    }
    qCDebug(lcPlatform) << "backend: x11, chosen by" << why << "( DISPLAY" << qgetenv("DISPLAY") << ")";
    return std::make_unique<X11Platform>();
}

Platform &platform()
{
    std::lock_guard lock(platformMutex);
    if (!current) {
        current = makePlatform();
        setLayoutLabelLookup(&currentLayoutLabel);
        // The backend's timers and socket notifiers must go while the
        // application and its thread still exist: as a static destroyed
        // after it, Qt 6.8 says they "cannot be stopped from another thread".
        static std::once_flag teardown;
        // Building can happen more than once, after each installPlatform(nullptr), but the routine
        // is added once. It drops the pointer installPlatform() returns, and that destroys the
        // backend.
        std::call_once(teardown, [] { qAddPostRoutine([] { installPlatform(nullptr); }); });
    }
    return *current;
}

std::unique_ptr<Platform> installPlatform(std::unique_ptr<Platform> platform)
{
    std::lock_guard lock(platformMutex);
    // After the swap the parameter holds the previous backend. It leaves with the return value, so
    // if the caller discards it, its destructor runs after the lock is released.
    std::swap(current, platform);
    setLayoutLabelLookup(&currentLayoutLabel);
    return platform;
}

} // namespace orvel
