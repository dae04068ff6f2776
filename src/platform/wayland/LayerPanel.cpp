// SPDX-License-Identifier: MIT
#include "LayerPanel.h"

#include "core/Logging.h"
#include "wlr-layer-shell-unstable-v1-client.h"

namespace orvel {

namespace {
constexpr char panelScope[] = "orvel-countdown";
}

std::unique_ptr<LayerPanel> LayerPanel::open()
{
    std::unique_ptr<LayerConnection> connection = LayerConnection::open();
    if (!connection)
        return nullptr;
    return std::unique_ptr<LayerPanel>(new LayerPanel(std::move(connection)));
}

LayerPanel::~LayerPanel() { dropSurface(); }

std::optional<int> LayerPanel::place(const RootPoint &near, const QSize &size, int bottomMargin)
{
    dropSurface();
    const LayerConnection::Output *output = connection_->outputAt(near);
    if (!output || size.isEmpty())
        return std::nullopt;
    size_ = size;
    scale_ = output->scale;
    closed_ = false;
    configured_ = false;

    wl_compositor *compositor = connection_->compositor();
    surface_ = wl_compositor_create_surface(compositor);
    // An empty input region: the pointer goes through to what lies beneath.
    wl_region *nothing = wl_compositor_create_region(compositor);
    wl_surface_set_input_region(surface_, nothing);
    wl_region_destroy(nothing);

    layer_ = zwlr_layer_shell_v1_get_layer_surface(connection_->shell(), surface_, output->output,
                                                   ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, panelScope);
    static const zwlr_layer_surface_v1_listener listener = {&LayerPanel::onConfigure, &LayerPanel::onClosed};
    zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
    zwlr_layer_surface_v1_set_size(layer_, std::uint32_t(size.width()), std::uint32_t(size.height()));
    // Anchored to the bottom edge alone, the compositor centres it across.
    zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM);
    zwlr_layer_surface_v1_set_margin(layer_, 0, 0, bottomMargin, 0);
    // Measured from the output's edge, over a panel there if any, as on X11.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
    // The first commit carries no picture: it asks for the configure.
    wl_surface_commit(surface_);
    if (!connection_->display().roundtrip() || closed_ || !configured_) {
        qCDebug(lcPaste) << "countdown: the compositor did not configure the layer surface";
        dropSurface();
        return std::nullopt;
    }
    qCDebug(lcPaste) << "countdown: a layer-shell surface on the overlay layer of the output at"
                     << output->frame.topLeft() << "scale" << scale_;
    return scale_;
}

void LayerPanel::onConfigure(void *data, zwlr_layer_surface_v1 *layer, std::uint32_t serial, std::uint32_t, std::uint32_t)
{
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    static_cast<LayerPanel *>(data)->configured_ = true;
}

void LayerPanel::onClosed(void *data, zwlr_layer_surface_v1 *) { static_cast<LayerPanel *>(data)->closed_ = true; }

void LayerPanel::show(const QImage &picture)
{
    if (layer_ && !closed_)
        connection_->present(surface_, picture, size_, scale_);
}

void LayerPanel::hide()
{
    dropSurface();
    // Gone from the screen before a capture that may follow sees it.
    connection_->display().roundtrip();
}

void LayerPanel::dropSurface()
{
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    layer_ = nullptr;
    if (surface_)
        wl_surface_destroy(surface_);
    surface_ = nullptr;
    connection_->dropBuffers();
}

} // namespace orvel
