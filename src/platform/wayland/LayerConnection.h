// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenSource.h"
#include "platform/wayland/shared/ShmBuffer.h"
#include "platform/wayland/shared/WaylandDisplay.h"

#include <QImage>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
struct zwlr_layer_shell_v1;
struct zxdg_output_v1;

namespace orvel {

// A connection of Orvel's own to a compositor that offers the layer shell
// (KWin, wlroots), with what a layer surface of ours needs: the compositor,
// shared memory, the outputs where they sit in the layout (Orvel's root
// pixels on Wayland) and at what scale. Its events are read from the main
// loop. Qt's Wayland plugin makes no layer surfaces, and the Qt 6 builds of
// the libraries that add them to it are not in every release Orvel runs on.
class LayerConnection {
public:
    struct Output {
        wl_output *output = nullptr;
        zxdg_output_v1 *logical = nullptr;
        QRect frame; // in the layout
        int modeWidth = 0, modeHeight = 0;
        int scale = 1;
        bool haveLogicalSize = false;
        ~Output();
    };

    // Nothing where the compositor offers no layer shell (GNOME).
    static std::unique_ptr<LayerConnection> open();
    ~LayerConnection();
    LayerConnection(const LayerConnection &) = delete;
    LayerConnection &operator=(const LayerConnection &) = delete;

    const WaylandDisplay &display() const { return *display_; }
    wl_compositor *compositor() const { return compositor_; }
    wl_shm *shm() const { return shm_; }
    zwlr_layer_shell_v1 *shell() const { return shell_; }
    // The seat, bound at first use; null where there is none.
    wl_seat *seat();
    // The output holding the point, else the first; null without outputs.
    const Output *outputAt(const RootPoint &point) const;
    // Runs after the events that arrived have been handled.
    void setAfterEvents(std::function<void()> afterEvents) { afterEvents_ = std::move(afterEvents); }

    // Puts `picture` (premultiplied ARGB, `size` logical pixels times
    // `scale`) on the surface and commits it; a buffer the compositor has
    // released is used again. False when no memory could be had.
    bool present(wl_surface *surface, const QImage &picture, const QSize &size, int scale);
    // Forgets the buffers, once their surface is gone.
    void dropBuffers() { buffers_.clear(); }
    void flush() const;

private:
    LayerConnection() = default;
    void pump();

    std::unique_ptr<WaylandDisplay> display_;
    wl_compositor *compositor_ = nullptr;
    wl_shm *shm_ = nullptr;
    zwlr_layer_shell_v1 *shell_ = nullptr;
    wl_seat *seat_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    std::function<void()> afterEvents_;
    QPointer<QSocketNotifier> reader_;
};

} // namespace orvel
