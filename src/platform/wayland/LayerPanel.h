// SPDX-License-Identifier: MIT
#pragma once

#include "platform/FloatingPanel.h"
#include "platform/wayland/shared/ShmBuffer.h"
#include "platform/wayland/shared/WaylandDisplay.h"

#include <QPointer>

#include <memory>
#include <vector>

class QSocketNotifier;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

namespace orvel {

// A panel on the compositor's overlay layer (wlr layer-shell: KWin and the
// wlroots compositors), above full-screen windows and panels alike. It takes
// no keyboard and its input region is empty, so a click on it lands in the
// window beneath. Painted by Orvel into shared memory on a connection of its
// own: Qt's Wayland plugin makes no layer surfaces, and the Qt 6 builds of
// the libraries that add them to it are not in every release Orvel runs on.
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

    struct Output; // one of the compositor's, where it sits in the layout

private:
    LayerPanel() = default;
    void pump();
    void dropSurface();
    static void onConfigure(void *data, zwlr_layer_surface_v1 *, std::uint32_t serial, std::uint32_t w, std::uint32_t h);
    static void onClosed(void *data, zwlr_layer_surface_v1 *);

    std::unique_ptr<WaylandDisplay> display_;
    wl_compositor *compositor_ = nullptr;
    wl_shm *shm_ = nullptr;
    zwlr_layer_shell_v1 *shell_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    wl_surface *surface_ = nullptr;
    zwlr_layer_surface_v1 *layer_ = nullptr;
    // Pictures still read by the compositor, the newest last.
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    QSize size_;
    int scale_ = 1;
    bool configured_ = false;
    bool closed_ = false;
    QPointer<QSocketNotifier> reader_;
};

} // namespace orvel
