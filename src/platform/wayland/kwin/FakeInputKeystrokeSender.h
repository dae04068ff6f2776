// SPDX-License-Identifier: MIT
#pragma once

#include "platform/KeystrokeSender.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "platform/wayland/shared/WaylandKeymap.h"

#include <functional>
#include <memory>

struct org_kde_kwin_fake_input;

namespace orvel {

// Keystrokes through KWin's fake-input protocol, on a compositor connection
// of our own opened at first use (and again after a loss). KWin shows the
// protocol only to executables its desktop entry grants it
// (X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input), so its presence is the
// permission. The keys are evdev codes, taken by KWin as typed on a
// keyboard: they go to the window with the keyboard focus. Which keys type
// Ctrl, Shift, V and Insert is read from the keymap KWin hands its clients.
class FakeInputKeystrokeSender final : public KeystrokeSender {
public:
    // `focusedProgramNames` tells what the focused window is known by (the
    // desktop knows, the protocol does not); none gives an empty list.
    explicit FakeInputKeystrokeSender(std::function<QStringList()> focusedProgramNames = {});
    ~FakeInputKeystrokeSender() override;
    FakeInputKeystrokeSender(const FakeInputKeystrokeSender &) = delete;
    FakeInputKeystrokeSender &operator=(const FakeInputKeystrokeSender &) = delete;

    bool mayControlComputer() override;
    QStringList focusedProgramNames() override;
    // Returns once KWin has taken every key.
    bool sendPaste(PasteKey key) override;

private:
    static void destroyFakeInput(org_kde_kwin_fake_input *input);
    // The device, authenticated; null when the protocol is not offered.
    org_kde_kwin_fake_input *device();

    std::function<QStringList()> focusedProgramNames_;
    std::unique_ptr<WaylandDisplay> display_;
    WaylandPtr<org_kde_kwin_fake_input, &FakeInputKeystrokeSender::destroyFakeInput> input_;
    std::unique_ptr<WaylandKeymap> keymap_;
};

} // namespace orvel
