// SPDX-License-Identifier: MIT
#include "FakeInputKeystrokeSender.h"

#include "fake-input-client.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <vector>

namespace orvel {

namespace {

// keyboard_key came with version 4.
constexpr std::uint32_t keyboardVersion = 4;
constexpr std::uint32_t released = 0;
constexpr std::uint32_t pressed = 1;

// The keysym is looked up in KWin's keymap; the evdev code beside it is sent when the keymap
// yields none.
struct Key {
    std::uint32_t keysym;
    std::uint32_t fallback; // where US keyboards have it
};
constexpr Key control{XKB_KEY_Control_L, KEY_LEFTCTRL};
constexpr Key shift{XKB_KEY_Shift_L, KEY_LEFTSHIFT};
constexpr Key v{XKB_KEY_v, KEY_V};
constexpr Key insert{XKB_KEY_Insert, KEY_INSERT};

// Listed in the order of pressing, modifiers first; sendPaste() walks the same list backwards to
// release.
std::vector<Key> keysOf(PasteKey key)
{
    switch (key) {
    case PasteKey::controlV:
        return {control, v};
    case PasteKey::controlShiftV:
        return {control, shift, v};
    case PasteKey::shiftInsert:
        return {shift, insert};
    }
    // A value outside the enumerators ends here: with no keys, sendPaste() makes its roundtrip and
    // types nothing.
    return {};
}

} // namespace

FakeInputKeystrokeSender::FakeInputKeystrokeSender(std::function<QStringList()> focusedProgramNames)
    : focusedProgramNames_(std::move(focusedProgramNames))
{
}

// The proxy goes before the connection it belongs to.
FakeInputKeystrokeSender::~FakeInputKeystrokeSender()
{
    keymap_.reset();
    input_.reset();
}

void FakeInputKeystrokeSender::destroyFakeInput(org_kde_kwin_fake_input *input)
{
    // Version 4 has no destructor request: the proxy alone goes.
    wl_proxy_destroy(reinterpret_cast<wl_proxy *>(input));
}

org_kde_kwin_fake_input *FakeInputKeystrokeSender::device()
{
    // A connection KWin closed (it restarted) is made again.
    if (display_ && !display_->roundtrip()) {
        keymap_.reset();
        input_.reset();
        display_.reset();
    }
    // The connection is kept even when the protocol is missing, so later calls return null without
    // binding again until that connection is lost.
    if (!display_) {
        std::string why;
        display_ = WaylandDisplay::connect(why);
        if (!display_)
            return nullptr;
        std::uint32_t version = 0;
        input_.reset(static_cast<org_kde_kwin_fake_input *>(
            display_->bind(&org_kde_kwin_fake_input_interface, keyboardVersion, &version)));
        // Sending keyboard_key to an older object would be a protocol error, which ends the whole
        // connection.
        if (input_ && version < keyboardVersion)
            input_.reset();
        if (input_) {
            org_kde_kwin_fake_input_authenticate(input_.get(), "Orvel", "pastes a capture where you click");
            // Made only along with a device: a non-null result from here is what lets sendPaste()
            // use keymap_ unchecked.
            keymap_ = std::make_unique<WaylandKeymap>(*display_);
        }
    }
    return input_.get();
}

bool FakeInputKeystrokeSender::mayControlComputer() { return device() != nullptr; }

QStringList FakeInputKeystrokeSender::focusedProgramNames()
{
    return focusedProgramNames_ ? focusedProgramNames_() : QStringList();
}

bool FakeInputKeystrokeSender::sendPaste(PasteKey key)
{
    org_kde_kwin_fake_input *input = device();
    if (!input)
        return false;
    // Each roundtrip reads a new keymap too, should the user have switched layouts.
    std::vector<std::uint32_t> codes;
    for (const Key &k : keysOf(key))
        codes.push_back(keymap_->evdevCode(k.keysym).value_or(k.fallback));
    for (std::uint32_t code : codes)
        org_kde_kwin_fake_input_keyboard_key(input, code, pressed);
    // Last pressed is released first, so the modifiers cover the whole stroke: controlV on a US
    // layout is 29 down, 47 down, 47 up, 29 up.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(input, *it, released);
    // False means the connection failed on the way; some of the keys may have arrived by then.
    return display_->roundtrip();
}

} // namespace orvel
