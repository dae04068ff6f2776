// SPDX-License-Identifier: MIT
#include "DBusDictionary.h"

namespace orvel::libdbus {

// Walks a dictionary with one iterator per nesting level: array, entry, variant. The callback gets
// the innermost one, so reading or advancing it does not disturb the walk. Entries without a
// string key or a variant value are skipped, and an empty array still counts as success.
bool forEachDictEntry(DBusMessageIter &argument, const std::function<void(const char *key, DBusMessageIter &value)> &entry)
{
    if (dbus_message_iter_get_arg_type(&argument) != DBUS_TYPE_ARRAY)
        return false;
    DBusMessageIter dict;
    for (dbus_message_iter_recurse(&argument, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
        DBusMessageIter pair, variant;
        dbus_message_iter_recurse(&dict, &pair);
        if (dbus_message_iter_get_arg_type(&pair) != DBUS_TYPE_STRING)
            continue;
        const char *key = nullptr;
        // The string belongs to the message; a callback that keeps it longer must copy it.
        dbus_message_iter_get_basic(&pair, &key);
        if (!dbus_message_iter_next(&pair) || dbus_message_iter_get_arg_type(&pair) != DBUS_TYPE_VARIANT)
            continue;
        dbus_message_iter_recurse(&pair, &variant);
        entry(key, variant);
    }
    return true;
}

} // namespace orvel::libdbus
