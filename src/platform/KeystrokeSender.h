#pragma once

namespace orvel {

// Synthetic keystrokes to whatever has the keyboard focus.
class KeystrokeSender {
public:
    virtual ~KeystrokeSender() = default;
    // Whether Orvel may send keystrokes at all on this desktop.
    virtual bool mayControlComputer() = 0;
    // The desktop's paste keystroke (Control + the key that types v in the
    // current layout). False when it could not be sent.
    virtual bool sendPaste() = 0;
};

} // namespace orvel
