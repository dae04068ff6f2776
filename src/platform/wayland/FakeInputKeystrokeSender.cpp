/*
 * Pastes by sending key events through KWin's fake-input protocol, on a Wayland connection kept
 * between calls. device() makes or renews that connection and authenticates on it before a key is
 * sent. sendPaste() turns the requested shortcut into key codes and plays them through the device.
 */
#include "FakeInputKeystrokeSender.h"

#include "fake-input-client.h"

#include <linux/input-event-codes.h>

#include <vector>

namespace orvel {

namespace {

// keyboard_key came with version 4.
constexpr std::uint32_t keyboardVersion = 4;
constexpr std::uint32_t released = 0;
constexpr std::uint32_t pressed = 1;

// Modifiers come first, because sendPaste() presses in this order; an unlisted value gives no
// keys.
std::vector<std::uint32_t> keysOf(PasteKey key)
{
    switch (key) {
    case PasteKey::controlV:
        return {KEY_LEFTCTRL, KEY_V};
    case PasteKey::controlShiftV:
        return {KEY_LEFTCTRL, KEY_LEFTSHIFT, KEY_V};
    case PasteKey::shiftInsert:
        return {KEY_LEFTSHIFT, KEY_INSERT};
    }
    return {};
}

} // namespace

FakeInputKeystrokeSender::FakeInputKeystrokeSender(std::function<QStringList()> focusedProgramNames)
    : focusedProgramNames_(std::move(focusedProgramNames))
{
}

// The proxy goes before the connection it belongs to.
FakeInputKeystrokeSender::~FakeInputKeystrokeSender() { input_.reset(); }

void FakeInputKeystrokeSender::destroyFakeInput(org_kde_kwin_fake_input *input)
{
    // Version 4 has no destructor request: the proxy alone goes.
    wl_proxy_destroy(reinterpret_cast<wl_proxy *>(input));
}

org_kde_kwin_fake_input *FakeInputKeystrokeSender::device()
{
    // A connection KWin closed (it restarted) is made again.
    if (display_ && !display_->roundtrip()) {
        // The proxy must go while its connection still exists.
        input_.reset();
        display_.reset();
    }
    if (!display_) {
        std::string why;
        display_ = WaylandDisplay::connect(why);
        if (!display_)
            return nullptr;
        std::uint32_t version = 0;
        input_.reset(static_cast<org_kde_kwin_fake_input *>(
            display_->bind(&org_kde_kwin_fake_input_interface, keyboardVersion, &version)));
        // A keyboard_key request on an older version would be a protocol error, which ends the
        // connection.
        if (input_ && version < keyboardVersion)
            input_.reset();
        if (input_) {
            org_kde_kwin_fake_input_authenticate(input_.get(), "Orvel", "pastes a capture where you click");
            display_->roundtrip();
        }
    }
    // Null without a usable interface; the connection is kept, so later calls do not bind again
    // until it breaks.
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
    const std::vector<std::uint32_t> keys = keysOf(key);
    for (std::uint32_t code : keys)
        org_kde_kwin_fake_input_keyboard_key(input, code, pressed);
    // Released in reverse, so the modifiers outlast the key: controlShiftV goes down as Ctrl,
    // Shift, V and up as V, Shift, Ctrl.
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        org_kde_kwin_fake_input_keyboard_key(input, *it, released);
    // Waits until the compositor has handled the events; false if the connection failed.
    return display_->roundtrip();
}

} // namespace orvel
