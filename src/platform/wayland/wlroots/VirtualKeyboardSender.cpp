// SPDX-License-Identifier: MIT
#include "VirtualKeyboardSender.h"

#include "VirtualKeyboard.h"

#include <QSocketNotifier>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace orvel {

VirtualKeyboardSender::VirtualKeyboardSender(std::function<QStringList()> focusedProgramNames)
    : focusedProgramNames_(std::move(focusedProgramNames))
{
    ensureKeyboard();
}

VirtualKeyboardSender::~VirtualKeyboardSender() { drop(); }

bool VirtualKeyboardSender::ensureKeyboard()
{
    if (keyboard_ && !keyboard_->broken())
        return true;
    // A compositor that offered no virtual keyboard at first will not grow
    // one; after a lost connection (a restart) a new one is made.
    if (neverOffered_)
        return false;
    drop();
    std::string why;
    keyboard_ = VirtualKeyboard::create(why);
    if (!keyboard_) {
        neverOffered_ = !hadOne_;
        return false;
    }
    hadOne_ = true;
    // The compositor's events (the seat's) are read as they come, so they do
    // not pile up in the socket between pastes.
    notifier_ = std::make_unique<QSocketNotifier>(keyboard_->fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        if (!keyboard_->readEvents())
            notifier_->setEnabled(false);
    });
    return true;
}

void VirtualKeyboardSender::drop()
{
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    keyboard_.reset();
}

bool VirtualKeyboardSender::mayControlComputer() { return ensureKeyboard(); }

QStringList VirtualKeyboardSender::focusedProgramNames()
{
    return focusedProgramNames_ ? focusedProgramNames_() : QStringList{};
}

bool VirtualKeyboardSender::sendPaste(PasteKey key)
{
    if (!ensureKeyboard())
        return false;
    switch (key) {
    case PasteKey::controlV:
        return keyboard_->chord({XKB_KEY_Control_L, XKB_KEY_v});
    case PasteKey::controlShiftV:
        return keyboard_->chord({XKB_KEY_Control_L, XKB_KEY_Shift_L, XKB_KEY_v});
    case PasteKey::shiftInsert:
        return keyboard_->chord({XKB_KEY_Shift_L, XKB_KEY_Insert});
    }
    return false;
}

} // namespace orvel
