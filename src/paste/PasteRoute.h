// SPDX-License-Identifier: MIT
#pragma once

#include "core/Settings.h"
#include "platform/KeystrokeSender.h"

#include <QStringList>

#include <optional>

namespace orvel {

// How the program that will receive a paste takes what Orvel put on the
// clipboard.
struct PasteRoute {
    PasteKey key = PasteKey::controlV;
    // The contents go on the primary selection too: what Shift+Insert pastes
    // in the terminals that read nothing else.
    bool viaPrimary = false;
};

// The route for the program the desktop names (window class or application
// id, any of them, case ignored), or nothing when that program cannot take
// what the mode puts on the clipboard: a terminal pastes text, not a picture
// or a file.
std::optional<PasteRoute> pasteRouteFor(const QStringList &programNames, PasteMode mode);

// Whether the desktop names a terminal emulator.
bool isTerminal(const QStringList &programNames);

} // namespace orvel
