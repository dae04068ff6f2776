// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <sys/types.h>

// A dbus-daemon of the test's own, running from construction to destruction.
// Start it before the first use of Qt D-Bus: QDBusConnection::sessionBus()
// reads DBUS_SESSION_BUS_ADDRESS once per process.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    bool ok() const { return !address_.isEmpty(); }
    // The address to connect to, empty when the daemon did not start.
    QByteArray address() const { return address_; }

private:
    pid_t pid_ = -1;
    QByteArray address_;
};

// Starts a private bus and points DBUS_SESSION_BUS_ADDRESS at it; reports on
// stderr and returns false when it cannot.
bool usePrivateSessionBus(PrivateSessionBus &bus);

#include <QProcessEnvironment>
#include <QString>

// For a child test process that must find no session bus: either an address
// where no daemon listens, or no address at all (and no per-user socket or
// display to derive one from), so the developer's own bus is never reached.
inline QProcessEnvironment environmentWithoutSessionBus(bool withDeadAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));
    if (withDeadAddress)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent/orvel-test/bus"));
    return environment;
}
