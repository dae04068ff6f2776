// SPDX-License-Identifier: MIT
#pragma once

#include "LayerConnection.h"
#include "platform/ScreenCover.h"

#include <memory>

struct wl_cursor_theme;
struct zwlr_layer_surface_v1;

namespace orvel {

// A layer surface on the compositor's overlay layer covering one output,
// over its panels too, with the keyboard for itself while it is up (wlr
// layer-shell: KWin and the wlroots compositors): the overlay of interactive
// capture. Painted by Orvel into shared memory on a connection of its own,
// with its own pointer and keyboard of the seat.
class LayerCover final : public ScreenCover {
public:
    // Nothing where the compositor offers no layer shell (GNOME) or would
    // not configure the surface.
    static std::unique_ptr<LayerCover> open(const QRect &rootScreen, Handlers handlers);
    ~LayerCover() override;
    LayerCover(const LayerCover &) = delete;
    LayerCover &operator=(const LayerCover &) = delete;

    int scale() const override { return scale_; }
    void show(const QImage &picture) override;
    void hide() override;

    // The listeners' way in.
    void pointerAt(wl_pointer *pointer, std::uint32_t serial, wl_fixed_t x, wl_fixed_t y, bool entered);
    void pointerButton(std::uint32_t button, bool pressed);
    void key(std::uint32_t evdevCode, bool pressed);
    void seatCapabilities(std::uint32_t capabilities);
    void configured(std::uint32_t width, std::uint32_t height) { configured_ = QSize(int(width), int(height)); }
    void closed() { closed_ = true; }

private:
    LayerCover(std::unique_ptr<LayerConnection> connection, Handlers handlers);
    void dropSurface();

    std::unique_ptr<LayerConnection> connection_;
    Handlers handlers_;
    QPoint origin_; // the output's top-left in root pixels
    QSize size_;
    int scale_ = 1;
    wl_surface *surface_ = nullptr;
    zwlr_layer_surface_v1 *layer_ = nullptr;
    wl_pointer *pointer_ = nullptr;
    wl_keyboard *keyboard_ = nullptr;
    wl_cursor_theme *cursorTheme_ = nullptr;
    wl_surface *cursorSurface_ = nullptr;
    QPointF at_;
    bool leftHeld_ = false;
    QSize configured_;
    bool closed_ = false;
};

} // namespace orvel
