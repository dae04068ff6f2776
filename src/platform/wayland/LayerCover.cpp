// SPDX-License-Identifier: MIT
#include "LayerCover.h"

#include "core/Logging.h"
#include "wlr-layer-shell-unstable-v1-client.h"

#include <linux/input-event-codes.h>
#include <unistd.h>
#include <wayland-cursor.h>

namespace orvel {

namespace {

// The namespace by which the compositor can tell this surface from other layer surfaces.
constexpr char coverScope[] = "orvel-overlay";
constexpr int cursorSize = 24;

void destroyProxy(void *proxy) { wl_proxy_destroy(static_cast<wl_proxy *>(proxy)); }

LayerCover *coverOf(void *data) { return static_cast<LayerCover *>(data); }

// The acknowledgement has to precede the commit that answers this configure, which is the first
// show(). open() reads the size noted here once its roundtrip is over.
const zwlr_layer_surface_v1_listener layerListener = {
    [](void *data, zwlr_layer_surface_v1 *layer, std::uint32_t serial, std::uint32_t w, std::uint32_t h) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        coverOf(data)->configured(w, h);
    },
    [](void *data, zwlr_layer_surface_v1 *) { coverOf(data)->closed(); },
};

const wl_seat_listener seatListener = {
    [](void *data, wl_seat *, std::uint32_t capabilities) { coverOf(data)->seatCapabilities(capabilities); },
    [](void *, wl_seat *, const char *) {},
};

// Filled in by name: the seat is bound at version 5, and the events newer
// versions add (and newer headers list) stay unset, never sent.
wl_pointer_listener makePointerListener()
{
    wl_pointer_listener l{};
    l.enter = [](void *data, wl_pointer *p, std::uint32_t serial, wl_surface *, wl_fixed_t x, wl_fixed_t y) {
        // The serial of this event is what lets pointerAt() set the cursor.
        coverOf(data)->pointerAt(p, serial, x, y, true);
    };
    l.leave = [](void *, wl_pointer *, std::uint32_t, wl_surface *) {};
    l.motion = [](void *data, wl_pointer *p, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        // Motion has no serial; the 0 is never used, as pointerAt() reads it only on entering.
        coverOf(data)->pointerAt(p, 0, x, y, false);
    };
    l.button = [](void *data, wl_pointer *, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        coverOf(data)->pointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    };
    l.axis = [](void *, wl_pointer *, std::uint32_t, std::uint32_t, wl_fixed_t) {};
    l.frame = [](void *, wl_pointer *) {};
    l.axis_source = [](void *, wl_pointer *, std::uint32_t) {};
    l.axis_stop = [](void *, wl_pointer *, std::uint32_t, std::uint32_t) {};
    l.axis_discrete = [](void *, wl_pointer *, std::uint32_t, std::int32_t) {};
    return l;
}

// libwayland keeps the address and not a copy, so the listener must live as long as any pointer
// using it; static storage sees to that.
const wl_pointer_listener pointerListener = makePointerListener();

// The keymap arrives as a descriptor that the receiver owns, so it is closed even though nobody
// reads it; otherwise each new keymap would leak one.
const wl_keyboard_listener keyboardListener = {
    [](void *, wl_keyboard *, std::uint32_t, std::int32_t fd, std::uint32_t) { ::close(fd); }, // keys by code alone
    [](void *, wl_keyboard *, std::uint32_t, wl_surface *, wl_array *) {},
    [](void *, wl_keyboard *, std::uint32_t, wl_surface *) {},
    [](void *data, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        coverOf(data)->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    [](void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    [](void *, wl_keyboard *, std::int32_t, std::int32_t) {},
};

} // namespace

LayerCover::LayerCover(std::unique_ptr<LayerConnection> connection, Handlers handlers)
    : connection_(std::move(connection)), handlers_(std::move(handlers))
{
}

std::unique_ptr<LayerCover> LayerCover::open(const QRect &rootScreen, Handlers handlers)
{
    std::unique_ptr<LayerConnection> connection = LayerConnection::open();
    if (!connection)
        return nullptr;
    const QPoint centre = rootScreen.center();
    // The centre picks the output: a screen at 1920,0 of 1920x1080 is looked up at 2879,539, well
    // away from its neighbours' edges.
    const LayerConnection::Output *output = connection->outputAt(RootPoint{centre.x(), centre.y()});
    if (!output)
        return nullptr;
    // Moving the connection leaves the Output where it is, so `output` can still be used below.
    std::unique_ptr<LayerCover> self(new LayerCover(std::move(connection), std::move(handlers)));
    LayerConnection &c = *self->connection_;
    self->origin_ = output->frame.topLeft();
    self->size_ = output->frame.size();
    self->scale_ = output->scale;

    self->surface_ = wl_compositor_create_surface(c.compositor());
    self->layer_ = zwlr_layer_shell_v1_get_layer_surface(c.shell(), self->surface_, output->output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, coverScope);
    // The listeners get the object's address, which does not change when the unique_ptr is handed
    // to the caller.
    zwlr_layer_surface_v1_add_listener(self->layer_, &layerListener, self.get());
    // Zero leaves both dimensions to the compositor, which the protocol allows only because the
    // surface is anchored to opposite edges on each axis.
    zwlr_layer_surface_v1_set_size(self->layer_, 0, 0);
    zwlr_layer_surface_v1_set_anchor(self->layer_,
                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM
                                         | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    // Over what panels keep for themselves: the whole output.
    zwlr_layer_surface_v1_set_exclusive_zone(self->layer_, -1);
    // Escape must reach the overlay whatever had the focus.
    zwlr_layer_surface_v1_set_keyboard_interactivity(self->layer_,
                                                     ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    // Hooked up before the roundtrip below, so that the capabilities, and with them the pointer
    // and keyboard, come in the same wait.
    if (wl_seat *seat = c.seat())
        wl_seat_add_listener(seat, &seatListener, self.get());
    // Carries no buffer: a layer surface must be configured before a picture may be attached.
    wl_surface_commit(self->surface_);
    // An empty size covers both a configure that never came, as a default QSize is invalid, and
    // one of 0x0, which leaves the choice to the client. On failure the destructor takes the
    // surface down again.
    if (!c.display().roundtrip() || self->closed_ || self->configured_.isEmpty()) {
        qCDebug(lcCapture) << "overlay: the compositor did not configure the layer surface";
        return nullptr;
    }
    // The compositor's word on the size is final: the output's, less nothing.
    self->size_ = self->configured_;
    // Null asks for the default theme. Images are loaded in buffer pixels, 48 at scale 2, to look
    // 24 wide. A theme that fails to load is null, and pointerAt() then sets no cursor.
    self->cursorTheme_ = wl_cursor_theme_load(nullptr, cursorSize * self->scale_, c.shm());
    qCDebug(lcCapture) << "overlay: a layer-shell surface on the overlay layer of the output at" << self->origin_
                       << "size" << self->size_ << "scale" << self->scale_;
    return self;
}

LayerCover::~LayerCover()
{
    // Harmless after hide(), since dropSurface() nulls what it destroys.
    dropSurface();
    // Goes before the theme, which owns the buffer attached to it.
    if (cursorSurface_)
        wl_surface_destroy(cursorSurface_);
    if (cursorTheme_)
        wl_cursor_theme_destroy(cursorTheme_);
    if (pointer_)
        destroyProxy(pointer_);
    if (keyboard_)
        destroyProxy(keyboard_);
    connection_->flush();
}

void LayerCover::seatCapabilities(std::uint32_t capabilities)
{
    // Gives back the proxy bound in open(), where this listener was added.
    wl_seat *seat = connection_->seat();
    // The event can come again whenever a device is plugged in or removed; the check keeps a
    // second pointer from being made and every event from being reported twice.
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(pointer_, &pointerListener, this);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(keyboard_, &keyboardListener, this);
    }
}

void LayerCover::show(const QImage &picture)
{
    // After hide() layer_ is null and this does nothing; a cover is not brought back, a new one
    // has to be opened.
    if (layer_ && !closed_)
        connection_->present(surface_, picture, size_, scale_);
}

void LayerCover::hide()
{
    // The wait that follows also dispatches events, so handlers_ may be called before hide()
    // returns.
    dropSurface();
    // Gone from the screen before the capture that follows sees it.
    connection_->display().roundtrip();
}

void LayerCover::dropSurface()
{
    // The role object goes first: destroying a wl_surface that still has its layer surface is a
    // protocol error. The buffers go last, when no surface shows them.
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    layer_ = nullptr;
    if (surface_)
        wl_surface_destroy(surface_);
    surface_ = nullptr;
    connection_->dropBuffers();
}

void LayerCover::pointerAt(wl_pointer *pointer, std::uint32_t serial, wl_fixed_t x, wl_fixed_t y, bool entered)
{
    // The cursor is undefined on each entry until the client sets it, so once per entry is enough.
    if (entered && cursorTheme_) {
        // The crosshair, as over the overlay on X11.
        wl_cursor *cursor = wl_cursor_theme_get_cursor(cursorTheme_, "crosshair");
        if (!cursor)
            cursor = wl_cursor_theme_get_cursor(cursorTheme_, "cross");
        if (cursor && cursor->image_count > 0) {
            wl_cursor_image *image = cursor->images[0];
            // Made at the first entry and used again for later ones.
            if (!cursorSurface_)
                cursorSurface_ = wl_compositor_create_surface(connection_->compositor());
            wl_surface_set_buffer_scale(cursorSurface_, scale_);
            wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
            wl_surface_damage(cursorSurface_, 0, 0, int(image->width), int(image->height));
            wl_surface_commit(cursorSurface_);
            // The hotspot is given in surface units: 23 in an image loaded for scale 2 becomes 11.
            wl_pointer_set_cursor(pointer, serial, cursorSurface_, int(image->hotspot_x) / scale_,
                                  int(image->hotspot_y) / scale_);
        }
    }
    // From output to root coordinates: with the output at 1920,0, a fixed-point x of 25728 is
    // 100.5 (256 to the unit) and gives 2020.5.
    at_ = QPointF(origin_.x() + wl_fixed_to_double(x), origin_.y() + wl_fixed_to_double(y));
    if (handlers_.moved)
        handlers_.moved(at_, leftHeld_);
}

void LayerCover::pointerButton(std::uint32_t button, bool pressed)
{
    // The protocol passes Linux evdev codes. The middle button and the rest become NoButton and
    // are dropped.
    const Qt::MouseButton which = button == BTN_LEFT    ? Qt::LeftButton
                                  : button == BTN_RIGHT ? Qt::RightButton
                                                        : Qt::NoButton;
    if (which == Qt::NoButton)
        return;
    // Set before the handler runs, so that it matches what the next move reports.
    if (which == Qt::LeftButton)
        leftHeld_ = pressed;
    const auto &handler = pressed ? handlers_.pressed : handlers_.released;
    // Button events carry no position, so the last one from pointerAt() stands in.
    if (handler)
        handler(at_, which);
}

void LayerCover::key(std::uint32_t evdevCode, bool pressed)
{
    // Only the press counts, so one stroke gives one call; repeating a held key is the client's
    // business on Wayland, and none is done here.
    if (pressed && evdevCode == KEY_ESC && handlers_.escape)
        handlers_.escape();
}

} // namespace orvel
