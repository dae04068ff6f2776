// SPDX-License-Identifier: MIT
#include "VirtualKeyboard.h"

#include "core/UniqueFd.h"
#include "virtual-keyboard-unstable-v1-client.h"

#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

namespace orvel {

namespace {

// xkb numbers keys 8 above the kernel's evdev codes the protocol carries.
constexpr std::uint32_t xkbOffset = 8;

// CLOCK_MONOTONIC keeps the stamps from jumping when the wall clock is set. The sum is made in 64
// bits and then cut to the 32 the key request takes, so it wraps to 0 after about 49.7 days: 5 s
// and 250000000 ns give 5250.
std::uint32_t milliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint32_t(std::uint64_t(now.tv_sec) * 1000 + std::uint64_t(now.tv_nsec) / 1000000);
}

// The keymap text in an anonymous file, as the protocol takes it (its
// size counts the terminating zero).
UniqueFd keymapFile(const char *text, std::size_t &size)
{
    size = std::strlen(text) + 1;
    UniqueFd fd(memfd_create("orvel-keymap", MFD_CLOEXEC));
    if (!fd)
        return {};
    // write() may take fewer bytes than asked, so the loop carries on from where the last call
    // stopped. An error or a count of 0 gives up with an empty descriptor.
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd.get(), text + done, size - done);
        if (n <= 0)
            return {};
        done += std::size_t(n);
    }
    return fd;
}

} // namespace

// These drop one reference each. A keymap holds its own reference to its context and a state to
// its keymap, so the order in which the three members go does not matter.
void VirtualKeyboard::XkbFree::operator()(xkb_context *p) const { xkb_context_unref(p); }
void VirtualKeyboard::XkbFree::operator()(xkb_keymap *p) const { xkb_keymap_unref(p); }
void VirtualKeyboard::XkbFree::operator()(xkb_state *p) const { xkb_state_unref(p); }

// Each step needs the one before it: connection, globals, keymap, keymap file, then the keyboard
// itself. An early return destroys the half-built object, which is why the destructor tests each
// pointer.
std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(std::string &why)
{
    std::unique_ptr<VirtualKeyboard> self(new VirtualKeyboard);
    self->display_ = WaylandDisplay::connect(why);
    if (!self->display_)
        return nullptr;
    self->manager_ = static_cast<zwp_virtual_keyboard_manager_v1 *>(
        self->display_->bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    self->seat_ = self->display_->bind(&wl_seat_interface, 1);
    if (!self->manager_ || !self->seat_) {
        why = "the compositor offers no virtual keyboard";
        return nullptr;
    }

    // Plain US on a standard PC keyboard: the user's own layout may not even have a V.
    self->context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    if (self->context_)
        self->keymap_.reset(xkb_keymap_new_from_names(self->context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (self->keymap_)
        self->state_.reset(xkb_state_new(self->keymap_.get()));
    // Context, keymap and state are each made only if the previous one was, so this one test
    // catches a failure of any of them.
    if (!self->state_) {
        why = "cannot compile a US keymap (is xkb-data installed?)";
        return nullptr;
    }
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(self->keymap_.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    std::size_t size = 0;
    const UniqueFd file = text ? keymapFile(text.get(), size) : UniqueFd();
    if (!file) {
        why = "cannot hand the keymap over";
        return nullptr;
    }
    // The keymap has to follow at once: the protocol makes a key sent before it an error.
    self->keyboard_ = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        self->manager_, static_cast<wl_seat *>(self->seat_));
    // The request carries a copy of the descriptor; ours may close.
    zwp_virtual_keyboard_v1_keymap(self->keyboard_, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, file.get(), std::uint32_t(size));
    // The two requests above are only queued, and a refusal comes back as a protocol error. The
    // round trip sends them and waits, so the error shows here and not at the first chord.
    if (!self->display_->roundtrip() || self->broken()) {
        why = "the compositor refused a virtual keyboard";
        return nullptr;
    }
    return self;
}

// The proxies belong to the connection, so they go in this body, before display_ is destroyed with
// the other members. The flush sends the queued destroy request while the socket is still open.
VirtualKeyboard::~VirtualKeyboard()
{
    if (keyboard_)
        zwp_virtual_keyboard_v1_destroy(keyboard_);
    // The manager has no destructor request in version 1.
    if (manager_)
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(manager_));
    if (seat_)
        wl_proxy_destroy(static_cast<wl_proxy *>(seat_));
    if (display_)
        wl_display_flush(display_->get());
}

// Looks only at the first layout's unshifted level, so XKB_KEY_v is found (xkb code 55, returned
// as 47) but XKB_KEY_V is not. Starting no lower than the offset keeps the unsigned subtraction
// from wrapping.
std::uint32_t VirtualKeyboard::evdevCode(std::uint32_t keysym) const
{
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap_.get());
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_.get());
    for (xkb_keycode_t code = std::max<xkb_keycode_t>(first, xkbOffset); code <= last; ++code) {
        const xkb_keysym_t *syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), code, 0, 0, &syms);
        for (int i = 0; i < count; ++i)
            if (syms[i] == keysym)
                return code - xkbOffset;
    }
    return 0;
}

void VirtualKeyboard::sendModifiers()
{
    xkb_state *s = state_.get();
    zwp_virtual_keyboard_v1_modifiers(keyboard_, xkb_state_serialize_mods(s, XKB_STATE_MODS_DEPRESSED),
                                      xkb_state_serialize_mods(s, XKB_STATE_MODS_LATCHED),
                                      xkb_state_serialize_mods(s, XKB_STATE_MODS_LOCKED),
                                      xkb_state_serialize_layout(s, XKB_STATE_LAYOUT_EFFECTIVE));
}

// All keysyms are turned into codes before anything is sent, so an unknown key fails the chord
// with no key left held down.
bool VirtualKeyboard::chord(const std::vector<std::uint32_t> &keysyms)
{
    if (broken())
        return false;
    std::vector<std::uint32_t> codes;
    for (const std::uint32_t sym : keysyms) {
        const std::uint32_t code = evdevCode(sym);
        if (code == 0)
            return false;
        codes.push_back(code);
    }
    const auto send = [this](std::uint32_t code, bool down) {
        zwp_virtual_keyboard_v1_key(keyboard_, milliseconds(), code,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        // Programs read modifiers from the modifiers event, not from the keys.
        xkb_state_update_key(state_.get(), code + xkbOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
        sendModifiers();
    };
    for (const std::uint32_t code : codes)
        send(code, true);
    // For Control_L and v the compositor sees 29 down, 47 down, 47 up, 29 up, with a modifiers
    // event after each. Control is thus still held while v goes down and up, and the state ends
    // with nothing pressed.
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        send(*it, false);
    return display_->roundtrip() && !broken();
}

int VirtualKeyboard::fd() const { return wl_display_get_fd(display_->get()); }

bool VirtualKeyboard::readEvents()
{
    wl_display *d = display_->get();
    // prepare_read fails while events wait undispatched in the queue, so they are dispatched until
    // it succeeds. After that success, exactly one read or cancel must follow.
    while (wl_display_prepare_read(d) != 0)
        wl_display_dispatch_pending(d);
    // A paste's roundtrip may have read what woke the caller: read only
    // what is there, never wait.
    pollfd p{wl_display_get_fd(d), POLLIN, 0};
    if (poll(&p, 1, 0) > 0)
        wl_display_read_events(d);
    else
        wl_display_cancel_read(d);
    // Reading only moves events from the socket to the queue; this call runs their handlers.
    wl_display_dispatch_pending(d);
    return !broken();
}

// A display error is fatal and stays set, so once this is true it remains true for this
// connection.
bool VirtualKeyboard::broken() const { return wl_display_get_error(display_->get()) != 0; }

} // namespace orvel
