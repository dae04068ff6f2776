// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace orvel {

// The keystrokes programs paste the clipboard with: most take Ctrl+V;
// terminals, where Ctrl+V types a control character, take Ctrl+Shift+V; the
// oldest terminals paste only the primary selection, with Shift+Insert.
enum class PasteKey { controlV, controlShiftV, shiftInsert };

// Synthetic keystrokes to whatever has the keyboard focus.
class KeystrokeSender {
public:
    virtual ~KeystrokeSender() = default;
    // Whether Orvel may send keystrokes at all on this desktop.
    virtual bool mayControlComputer() = 0;
    // The names the desktop knows the program with the keyboard focus by
    // (its window class, or application id), to tell how it pastes; empty
    // when unknown.
    virtual QStringList focusedProgramNames() = 0;
    // Sends one paste keystroke, with the keys that type it in the current
    // layout. False when it could not be sent.
    virtual bool sendPaste(PasteKey key) = 0;
};

} // namespace orvel
