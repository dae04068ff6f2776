// SPDX-License-Identifier: MIT
#pragma once

#include <dbus/dbus.h>

#include <memory>
#include <string>

namespace orvel::libdbus {

// The libdbus handles the capture tool's routes hold, each released with
// what owns it. libdbus rather than Qt: the tool links no Qt.

struct ConnectionClose {
    void operator()(DBusConnection *connection) const
    {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
    }
};
// A private connection: closed, then released.
using Connection = std::unique_ptr<DBusConnection, ConnectionClose>;

struct MessageUnref {
    void operator()(DBusMessage *message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

struct PendingCallRelease {
    void operator()(DBusPendingCall *call) const
    {
        dbus_pending_call_cancel(call);
        dbus_pending_call_unref(call);
    }
};
using PendingCall = std::unique_ptr<DBusPendingCall, PendingCallRelease>;

struct Error : DBusError {
    Error() { dbus_error_init(this); }
    ~Error() { dbus_error_free(this); }
    Error(const Error &) = delete;
    Error &operator=(const Error &) = delete;
    // "name: message", for a reason that names the failure.
    std::string text() const { return std::string(name ? name : "") + ": " + (message ? message : ""); }
    // The message alone.
    std::string reason() const { return message ? message : "no reason given"; }
};

} // namespace orvel::libdbus
