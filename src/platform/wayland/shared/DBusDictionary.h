// SPDX-License-Identifier: MIT
#pragma once

#include <dbus/dbus.h>

#include <functional>

namespace orvel::libdbus {

// Calls `entry` with the key and the variant's content of every entry of the
// a{sv} dictionary `argument` stands at, in the order they came. False when
// the argument is no array (an answer without its dictionary).
bool forEachDictEntry(DBusMessageIter &argument, const std::function<void(const char *key, DBusMessageIter &value)> &entry);

} // namespace orvel::libdbus
