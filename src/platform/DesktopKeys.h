// SPDX-License-Identifier: MIT
#pragma once

#include "core/Shortcut.h"

#include <QString>

#include <map>

namespace orvel {

// Where Orvel's shortcuts live on a desktop that binds no keys for Orvel
// itself: the desktop's own settings may run `orvel capture-interactive`
// and `orvel capture-screen`, and a service meant to bind Orvel's keys may
// have failed to answer. Nothing here was refused by anyone.
struct DesktopKeys {
    // Where the user binds keys to Orvel's commands, as a phrase of the
    // user's language that follows "bound" ("in sway's config"); empty when
    // Orvel knows no such place it can read.
    QString place;
    // The keys bound there to each capture's command, as Linux desktops
    // write them ("Ctrl+Alt+Super+4").
    std::map<ShortcutSlot, QString> bound;
    // The service that binds programs' keys on this desktop and did not
    // answer, as the user may find it ("the desktop portal
    // (xdg-desktop-portal)"); empty when the desktop simply has none.
    QString silentService;
};

} // namespace orvel
