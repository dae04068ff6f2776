// SPDX-License-Identifier: MIT
#pragma once

#include "platform/wayland/shared/WaylandDisplay.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct org_kde_kwin_fake_input;

// Real key presses for tests on KWin, through its fake-input protocol: they
// enter the compositor like a keyboard's, so global shortcuts see them (keys
// sent through Xwayland's XTest never leave Xwayland). KWin offers the
// protocol only to executables a desktop entry grants it: pass the test's own
// executable in WaylandSession::Options::trustedExecutables.
class FakeKeys {
public:
    // Nothing, with the reason in `why`, when the compositor does not offer it to us.
    static std::unique_ptr<FakeKeys> connect(std::string &why);
    FakeKeys(const FakeKeys &) = delete;
    FakeKeys &operator=(const FakeKeys &) = delete;

    // Presses the evdev codes in order and releases them in reverse, e.g.
    // {KEY_LEFTCTRL, KEY_LEFTALT, KEY_LEFTMETA, KEY_4}. False when the connection broke.
    bool chord(const std::vector<std::uint32_t> &evdevCodes);

private:
    FakeKeys() = default;
    std::unique_ptr<orvel::WaylandDisplay> display_;
    // The generated destructor is static inline, so it cannot be a template argument here.
    struct InputFree {
        void operator()(org_kde_kwin_fake_input *input) const;
    };
    std::unique_ptr<org_kde_kwin_fake_input, InputFree> input_;
};
