// SPDX-License-Identifier: MIT
#include "LayerPanel.h"

#include "core/Logging.h"
#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstring>

namespace orvel {

namespace {

constexpr char panelNamespace[] = "orvel-countdown";

void destroyProxy(void *proxy) { wl_proxy_destroy(static_cast<wl_proxy *>(proxy)); }

} // namespace

// One output with where it sits in the global layout, which is where Orvel's
// root pixels are on Wayland.
struct LayerPanel::Output {
    wl_output *output = nullptr;
    zxdg_output_v1 *logical = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    int modeWidth = 0, modeHeight = 0;
    int scale = 1;
    bool haveLogicalSize = false;
    ~Output()
    {
        if (logical)
            zxdg_output_v1_destroy(logical);
        if (output)
            destroyProxy(output);
    }
    bool contains(const RootPoint &p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

namespace {

const wl_output_listener outputListener = {
    [](void *data, wl_output *, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t, const char *,
       const char *, std::int32_t) {
        auto *o = static_cast<LayerPanel::Output *>(data);
        if (!o->logical) {
            o->x = x;
            o->y = y;
        }
    },
    [](void *data, wl_output *, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        if (flags & WL_OUTPUT_MODE_CURRENT) {
            static_cast<LayerPanel::Output *>(data)->modeWidth = width;
            static_cast<LayerPanel::Output *>(data)->modeHeight = height;
        }
    },
    [](void *, wl_output *) {},
    [](void *data, wl_output *, std::int32_t factor) {
        static_cast<LayerPanel::Output *>(data)->scale = factor > 0 ? factor : 1;
    },
#ifdef WL_OUTPUT_NAME_SINCE_VERSION
    [](void *, wl_output *, const char *) {},
    [](void *, wl_output *, const char *) {},
#endif
};

const zxdg_output_v1_listener logicalListener = {
    [](void *data, zxdg_output_v1 *, std::int32_t x, std::int32_t y) {
        static_cast<LayerPanel::Output *>(data)->x = x;
        static_cast<LayerPanel::Output *>(data)->y = y;
    },
    [](void *data, zxdg_output_v1 *, std::int32_t width, std::int32_t height) {
        auto *o = static_cast<LayerPanel::Output *>(data);
        o->width = width;
        o->height = height;
        o->haveLogicalSize = true;
    },
    [](void *, zxdg_output_v1 *) {},
    [](void *, zxdg_output_v1 *, const char *) {},
    [](void *, zxdg_output_v1 *, const char *) {},
};

} // namespace

std::unique_ptr<LayerPanel> LayerPanel::open()
{
    std::string why;
    std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(why);
    if (!display || !display->has("zwlr_layer_shell_v1"))
        return nullptr;
    std::unique_ptr<LayerPanel> self(new LayerPanel);
    self->display_ = std::move(display);
    const WaylandDisplay &d = *self->display_;
    // Version 3 for the buffer scale.
    self->compositor_ = static_cast<wl_compositor *>(d.bind(&wl_compositor_interface, 3));
    self->shm_ = static_cast<wl_shm *>(d.bind(&wl_shm_interface, 1));
    self->shell_ = static_cast<zwlr_layer_shell_v1 *>(d.bind(&zwlr_layer_shell_v1_interface, 3));
    if (!self->compositor_ || !self->shm_ || !self->shell_)
        return nullptr;

    for (void *proxy : d.bindAll(&wl_output_interface, 2)) {
        auto o = std::make_unique<Output>();
        o->output = static_cast<wl_output *>(proxy);
        wl_output_add_listener(o->output, &outputListener, o.get());
        self->outputs_.push_back(std::move(o));
    }
    if (auto *manager = static_cast<zxdg_output_manager_v1 *>(d.bind(&zxdg_output_manager_v1_interface, 2))) {
        for (auto &o : self->outputs_) {
            o->logical = zxdg_output_manager_v1_get_xdg_output(manager, o->output);
            zxdg_output_v1_add_listener(o->logical, &logicalListener, o.get());
        }
        zxdg_output_manager_v1_destroy(manager);
    }
    if (!d.roundtrip() || !d.roundtrip())
        return nullptr;
    for (auto &o : self->outputs_)
        if (!o->haveLogicalSize) {
            o->width = o->modeWidth / o->scale;
            o->height = o->modeHeight / o->scale;
        }

    const int fd = wl_display_get_fd(d.get());
    self->reader_ = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(self->reader_, &QSocketNotifier::activated, self->reader_, [panel = self.get()] { panel->pump(); });
    return self;
}

LayerPanel::~LayerPanel()
{
    if (reader_)
        delete reader_.data();
    dropSurface();
    outputs_.clear();
    if (shell_)
        zwlr_layer_shell_v1_destroy(shell_);
    if (shm_)
        destroyProxy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    if (display_)
        wl_display_flush(display_->get());
}

void LayerPanel::pump()
{
    wl_display *d = display_->get();
    while (wl_display_prepare_read(d) != 0)
        wl_display_dispatch_pending(d);
    // Only what has arrived: the notifier said there is something.
    wl_display_read_events(d);
    wl_display_dispatch_pending(d);
    // Released buffers are done with; the newest stays, it is on screen.
    std::erase_if(buffers_, [this](const std::unique_ptr<ShmBuffer> &b) { return !b->busy() && b != buffers_.back(); });
    wl_display_flush(d);
    if (wl_display_get_error(d) != 0 && reader_)
        reader_->setEnabled(false);
}

std::optional<int> LayerPanel::place(const RootPoint &near, const QSize &size, int bottomMargin)
{
    dropSurface();
    if (outputs_.empty() || size.isEmpty())
        return std::nullopt;
    const Output *output = outputs_.front().get();
    for (const auto &o : outputs_)
        if (o->contains(near)) {
            output = o.get();
            break;
        }
    size_ = size;
    scale_ = output->scale;
    closed_ = false;
    configured_ = false;

    surface_ = wl_compositor_create_surface(compositor_);
    // An empty input region: the pointer goes through to what lies beneath.
    wl_region *nothing = wl_compositor_create_region(compositor_);
    wl_surface_set_input_region(surface_, nothing);
    wl_region_destroy(nothing);
    wl_surface_set_buffer_scale(surface_, scale_);

    layer_ = zwlr_layer_shell_v1_get_layer_surface(shell_, surface_, output->output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                   panelNamespace);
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
    if (!display_->roundtrip() || closed_ || !configured_) {
        qCDebug(lcPaste) << "countdown: the compositor did not configure the layer surface";
        dropSurface();
        return std::nullopt;
    }
    qCDebug(lcPaste) << "countdown: a layer-shell surface on the overlay layer of the output at" << output->x
                     << output->y << "scale" << scale_;
    return scale_;
}

void LayerPanel::onConfigure(void *data, zwlr_layer_surface_v1 *layer, std::uint32_t serial, std::uint32_t, std::uint32_t)
{
    auto *self = static_cast<LayerPanel *>(data);
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    self->configured_ = true;
}

void LayerPanel::onClosed(void *data, zwlr_layer_surface_v1 *) { static_cast<LayerPanel *>(data)->closed_ = true; }

void LayerPanel::show(const QImage &picture)
{
    if (!layer_ || closed_)
        return;
    const int w = size_.width() * scale_;
    const int h = size_.height() * scale_;
    std::unique_ptr<ShmBuffer> buffer = ShmBuffer::create(shm_, w, h);
    if (!buffer)
        return;
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        unsigned char *row = buffer->data() + std::size_t(y) * std::size_t(buffer->stride());
        if (y < pixels.height())
            std::memcpy(row, pixels.constScanLine(y), std::size_t(std::min(w, pixels.width())) * 4);
    }
    wl_surface_attach(surface_, buffer->get(), 0, 0);
    wl_surface_damage(surface_, 0, 0, size_.width(), size_.height());
    buffer->markBusy();
    wl_surface_commit(surface_);
    buffers_.push_back(std::move(buffer));
    wl_display_flush(display_->get());
}

void LayerPanel::hide()
{
    dropSurface();
    // Gone from the screen before a capture that may follow sees it.
    display_->roundtrip();
}

void LayerPanel::dropSurface()
{
    if (layer_)
        zwlr_layer_surface_v1_destroy(layer_);
    layer_ = nullptr;
    if (surface_)
        wl_surface_destroy(surface_);
    surface_ = nullptr;
    buffers_.clear();
}

} // namespace orvel
