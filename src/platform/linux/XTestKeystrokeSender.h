#pragma once

#include "../KeystrokeSender.h"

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
    // Control_L held around the key that types `v` in the current layout and
    // group; returns once the server has processed all four key events.
    bool sendPaste() override;

private:
    // The connection when the server offers XTest; reconnects after a loss.
    X11Connection *xtestConnection();

    std::unique_ptr<X11Connection> connection_;
    bool hasXTest_ = false;
};

} // namespace orvel
