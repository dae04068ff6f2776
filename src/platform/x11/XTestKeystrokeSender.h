// SPDX-License-Identifier: MIT
#pragma once

#include "platform/KeystrokeSender.h"

#include <memory>

namespace orvel {

class X11Connection;

// Synthetic keystrokes through the XTest extension, on a connection of our
// own opened at first use. The server treats them as typed on the keyboard,
// so they go to whichever window has the focus.
class XTestKeystrokeSender final : public KeystrokeSender {
public:
    XTestKeystrokeSender();
    ~XTestKeystrokeSender() override;
    XTestKeystrokeSender(const XTestKeystrokeSender &) = delete;
    XTestKeystrokeSender &operator=(const XTestKeystrokeSender &) = delete;

    bool mayControlComputer() override;
    // The modifiers held around the key that types `v` (or Insert) in the
    // current layout and group; returns once the server has handled them all.
    bool sendPaste(PasteKey key) override;
    // WM_CLASS of the active window (or of the focus window and its parents).
    QStringList focusedProgramNames() override;

private:
    // Opened at first use and again after a loss.
    X11Connection *connection();
    // The connection when the server offers XTest.
    X11Connection *xtestConnection();

    std::unique_ptr<X11Connection> connection_;
    bool hasXTest_ = false;
};

} // namespace orvel
