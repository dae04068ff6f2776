// SPDX-License-Identifier: MIT
#pragma once

#include "platform/KeystrokeSender.h"

#include <functional>
#include <memory>

class QSocketNotifier;

namespace orvel {

class VirtualKeyboard;

// Paste keystrokes through a virtual keyboard of Orvel's own (wlroots
// compositors), made when this is: the first key after a new keyboard
// appears can be lost, so it is there well before the first paste. The
// keys are those of its own US keymap, so the user's layout does not
// matter. The compositor does not say which program has the focus; whoever
// makes this passes a way to ask (sway: SwayIpc::focusedProgramNames).
class VirtualKeyboardSender final : public KeystrokeSender {
public:
    explicit VirtualKeyboardSender(std::function<QStringList()> focusedProgramNames);
    ~VirtualKeyboardSender() override;
    VirtualKeyboardSender(const VirtualKeyboardSender &) = delete;
    VirtualKeyboardSender &operator=(const VirtualKeyboardSender &) = delete;

    // Whether the compositor gave us the keyboard.
    bool mayControlComputer() override;
    QStringList focusedProgramNames() override;
    bool sendPaste(PasteKey key) override;

private:
    // Makes the keyboard at first, and again after the connection broke.
    bool ensureKeyboard();
    void drop();

    std::function<QStringList()> focusedProgramNames_;
    std::unique_ptr<VirtualKeyboard> keyboard_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool hadOne_ = false;
    bool neverOffered_ = false;
};

} // namespace orvel
