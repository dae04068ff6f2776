// SPDX-License-Identifier: MIT
#include "WaylandKeymap.h"

#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace orvel {

namespace {

// wl_seat.release and wl_keyboard.release came with version 3.
constexpr std::uint32_t seatVersion = 5;

// A read-only view of a file descriptor's content, unmapped with the object. A failed mapping,
// which includes a size of 0, shows as a null text().
class Mapping {
public:
    Mapping(int fd, std::size_t size) : size_(size)
    {
        void *data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        data_ = data == MAP_FAILED ? nullptr : data;
    }
    ~Mapping()
    {
        if (data_)
            ::munmap(data_, size_);
    }
    // A copy would unmap the same memory twice.
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    const char *text() const { return static_cast<const char *>(data_); }

private:
    void *data_ = nullptr;
    std::size_t size_;
};

} // namespace

// The callbacks libwayland calls, with the WaylandKeymap as `data`. The empty ones are needed: an
// event that arrives for a null entry in the listener table aborts the program.
struct WaylandKeymap::Listeners {
    static void capabilities(void *data, wl_seat *, std::uint32_t capabilities)
    {
        static_cast<WaylandKeymap *>(data)->capabilities_ = capabilities;
    }
    static void name(void *, wl_seat *, const char *) {}
    static void keymap(void *data, wl_keyboard *, std::uint32_t format, std::int32_t fd, std::uint32_t size)
    {
        static_cast<WaylandKeymap *>(data)->takeKeymap(format, fd, size);
    }
    static void enter(void *, wl_keyboard *, std::uint32_t, wl_surface *, wl_array *) {}
    static void leave(void *, wl_keyboard *, std::uint32_t, wl_surface *) {}
    static void key(void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
    static void modifiers(void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                          std::uint32_t)
    {
    }
    static void repeatInfo(void *, wl_keyboard *, std::int32_t, std::int32_t) {}
};

void WaylandKeymap::ContextFree::operator()(xkb_context *context) const { xkb_context_unref(context); }
void WaylandKeymap::KeymapFree::operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }

// Release tells the compositor the seat is no longer used, destroy only drops the client's side. A
// seat bound at version 2 does not know the release request, so sending it would be a protocol
// error.
void WaylandKeymap::destroySeat(wl_seat *seat)
{
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat);
    else
        wl_seat_destroy(seat);
}

// A keyboard has the version of the seat it came from, so the same choice applies.
void WaylandKeymap::destroyKeyboard(wl_keyboard *keyboard)
{
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
}

WaylandKeymap::WaylandKeymap(WaylandDisplay &display) : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    if (context_)
        xkb_context_set_log_level(context_.get(), XKB_LOG_LEVEL_CRITICAL);
    seat_.reset(static_cast<wl_seat *>(display.bind(&wl_seat_interface, seatVersion)));
    if (!seat_)
        return;
    static const wl_seat_listener seatListener = {&Listeners::capabilities, &Listeners::name};
    wl_seat_add_listener(seat_.get(), &seatListener, this);
    // The capabilities event arrives during this roundtrip; the test below depends on it.
    display.roundtrip();
    // Requesting a keyboard from a seat that never had one is a protocol error.
    if (!(capabilities_ & WL_SEAT_CAPABILITY_KEYBOARD))
        return;
    keyboard_.reset(wl_seat_get_keyboard(seat_.get()));
    static const wl_keyboard_listener keyboardListener = {&Listeners::keymap, &Listeners::enter, &Listeners::leave,
                                                          &Listeners::key,    &Listeners::modifiers,
                                                          &Listeners::repeatInfo};
    wl_keyboard_add_listener(keyboard_.get(), &keyboardListener, this);
    // The compositor answers a new keyboard with its keymap, so takeKeymap() has run by the time
    // this returns if one was sent.
    display.roundtrip();
}

// The keyboard goes before its seat. Both send requests over the display's connection, so the
// WaylandDisplay must outlive this object.
WaylandKeymap::~WaylandKeymap()
{
    keyboard_.reset();
    seat_.reset();
}

// Owns `fd` from here on. It is closed before the checks so that every return path has closed it,
// and the mapping stays valid without it. A keymap that does not compile leaves the previous one
// in place.
void WaylandKeymap::takeKeymap(std::uint32_t format, int fd, std::uint32_t size)
{
    const Mapping mapping(fd, size);
    ::close(fd);
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !mapping.text() || !context_)
        return;
    // The text ends with a NUL inside `size`; nothing past `size` is read.
    if (xkb_keymap *keymap = xkb_keymap_new_from_buffer(context_.get(), mapping.text(), strnlen(mapping.text(), size),
                                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS))
        keymap_.reset(keymap);
}

// Finds the key that gives a keysym with nothing held, by trying the keycodes in ascending order;
// the first match wins. On a US layout the keysym of v is found at keycode 55 and returned as 47.
// A symbol that needs Shift there, such as @, is not found.
std::optional<std::uint32_t> WaylandKeymap::evdevCode(std::uint32_t keysym) const
{
    if (!keymap_)
        return std::nullopt;
    // xkb keycodes are evdev codes plus 8.
    constexpr xkb_keycode_t evdevOffset = 8;
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap_.get());
    // Starting no lower than 8 keeps the subtraction below from wrapping around.
    for (xkb_keycode_t code = std::max(xkb_keymap_min_keycode(keymap_.get()), evdevOffset); code <= last; ++code) {
        const xkb_keysym_t *syms = nullptr;
        // Keys that produce several symbols at once are passed over.
        if (xkb_keymap_key_get_syms_by_level(keymap_.get(), code, 0, 0, &syms) == 1 && syms[0] == keysym)
            return code - evdevOffset;
    }
    return std::nullopt;
}

} // namespace orvel
