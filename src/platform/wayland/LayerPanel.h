// SPDX-License-Identifier: MIT
#pragma once

#include "LayerConnection.h"
#include "platform/FloatingPanel.h"

#include <memory>

struct zwlr_layer_surface_v1;

namespace orvel {

// A panel on the compositor's overlay layer (wlr layer-shell: KWin and the
// wlroots compositors), above full-screen windows and panels alike. It takes
// no keyboard and its input region is empty, so a click on it lands in the
// window beneath. Painted by Orvel into shared memory on a connection of its
// own (LayerConnection).
class LayerPanel final : public FloatingPanel {
public:
    // Nothing where the compositor offers no layer shell (GNOME).
    static std::unique_ptr<LayerPanel> open();
    ~LayerPanel() override;
    LayerPanel(const LayerPanel &) = delete;
    LayerPanel &operator=(const LayerPanel &) = delete;

    std::optional<int> place(const RootPoint &near, const QSize &size, int bottomMargin) override;
    void show(const QImage &picture) override;
    void hide() override;

private:
    explicit LayerPanel(std::unique_ptr<LayerConnection> connection) : connection_(std::move(connection)) {}
    void dropSurface();
    static void onConfigure(void *data, zwlr_layer_surface_v1 *, std::uint32_t serial, std::uint32_t w, std::uint32_t h);
    static void onClosed(void *data, zwlr_layer_surface_v1 *);

    std::unique_ptr<LayerConnection> connection_;
    wl_surface *surface_ = nullptr;
    zwlr_layer_surface_v1 *layer_ = nullptr;
    QSize size_;
    int scale_ = 1;
    bool configured_ = false;
    bool closed_ = false;
};

} // namespace orvel
