// SPDX-License-Identifier: MIT
#include "LayerConnection.h"

#include "wlr-layer-shell-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <cstring>

namespace orvel {

namespace {

// Frees the client side alone and sends no request, which fits objects such as wl_shm at version 1
// and wl_output at version 2, whose protocols have no release request yet.
void destroyProxy(void *proxy) { wl_proxy_destroy(static_cast<wl_proxy *>(proxy)); }

using Output = LayerConnection::Output;

// Slots go by position, in the order of the protocol's events. Outputs are bound at version 2, so
// the name and description slots only satisfy newer headers.
const wl_output_listener outputListener = {
    [](void *data, wl_output *, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t, const char *,
       const char *, std::int32_t) {
        auto *o = static_cast<Output *>(data);
        // Where xdg-output exists its position wins. The two events may come in either order, so
        // the plain geometry must not overwrite the logical position.
        if (!o->logical)
            o->frame.moveTopLeft(QPoint(x, y));
    },
    [](void *data, wl_output *, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        // An output may announce several modes; the size fallback in open() needs the one in use.
        if (flags & WL_OUTPUT_MODE_CURRENT) {
            static_cast<Output *>(data)->modeWidth = width;
            static_cast<Output *>(data)->modeHeight = height;
        }
    },
    [](void *, wl_output *) {},
    [](void *data, wl_output *, std::int32_t factor) { static_cast<Output *>(data)->scale = factor > 0 ? factor : 1; },
#ifdef WL_OUTPUT_NAME_SINCE_VERSION
    [](void *, wl_output *, const char *) {},
    [](void *, wl_output *, const char *) {},
#endif
};

const zxdg_output_v1_listener logicalListener = {
    [](void *data, zxdg_output_v1 *, std::int32_t x, std::int32_t y) {
        static_cast<Output *>(data)->frame.moveTopLeft(QPoint(x, y));
    },
    [](void *data, zxdg_output_v1 *, std::int32_t width, std::int32_t height) {
        auto *o = static_cast<Output *>(data);
        o->frame.setSize(QSize(width, height));
        // Tells open() not to replace this size with one worked out from the mode.
        o->haveLogicalSize = true;
    },
    [](void *, zxdg_output_v1 *) {},
    [](void *, zxdg_output_v1 *, const char *) {},
    [](void *, zxdg_output_v1 *, const char *) {},
};

} // namespace

LayerConnection::Output::~Output()
{
    if (logical)
        zxdg_output_v1_destroy(logical);
    if (output)
        destroyProxy(output);
}

std::unique_ptr<LayerConnection> LayerConnection::open()
{
    std::string why;
    std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(why);
    if (!display || !display->has("zwlr_layer_shell_v1"))
        return nullptr;
    // From here an early return runs the destructor, which copes with whatever has been bound so
    // far.
    std::unique_ptr<LayerConnection> self(new LayerConnection);
    self->display_ = std::move(display);
    const WaylandDisplay &d = *self->display_;
    // Version 3 for the buffer scale.
    self->compositor_ = static_cast<wl_compositor *>(d.bind(&wl_compositor_interface, 3));
    self->shm_ = static_cast<wl_shm *>(d.bind(&wl_shm_interface, 1));
    // Version 3 brings the shell's destroy request, which the destructor sends.
    self->shell_ = static_cast<zwlr_layer_shell_v1 *>(d.bind(&zwlr_layer_shell_v1_interface, 3));
    if (!self->compositor_ || !self->shm_ || !self->shell_)
        return nullptr;

    for (void *proxy : d.bindAll(&wl_output_interface, 2)) {
        auto o = std::make_unique<Output>();
        o->output = static_cast<wl_output *>(proxy);
        // The listener keeps the raw Output pointer. Each Output has its own heap allocation, so
        // the pointer holds while outputs_ grows.
        wl_output_add_listener(o->output, &outputListener, o.get());
        self->outputs_.push_back(std::move(o));
    }
    if (auto *manager = static_cast<zxdg_output_manager_v1 *>(d.bind(&zxdg_output_manager_v1_interface, 2))) {
        for (auto &o : self->outputs_) {
            o->logical = zxdg_output_manager_v1_get_xdg_output(manager, o->output);
            zxdg_output_v1_add_listener(o->logical, &logicalListener, o.get());
        }
        // The xdg-output objects already made outlive their manager.
        zxdg_output_manager_v1_destroy(manager);
    }
    // The listeners run in here; frames, modes and scales hold nothing but defaults before it.
    if (!d.roundtrip() || !d.roundtrip())
        return nullptr;
    // Without xdg-output the logical size comes from the mode: 3840x2160 at scale 2 gives
    // 1920x1080. The scale listener keeps the divisor at 1 or more.
    for (auto &o : self->outputs_)
        if (!o->haveLogicalSize)
            o->frame.setSize(QSize(o->modeWidth / o->scale, o->modeHeight / o->scale));

    const int fd = wl_display_get_fd(d.get());
    self->reader_ = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    // The raw pointer stays good when the unique_ptr is moved, and the destructor deletes the
    // notifier before the object goes.
    QObject::connect(self->reader_, &QSocketNotifier::activated, self->reader_, [c = self.get()] { c->pump(); });
    return self;
}

LayerConnection::~LayerConnection()
{
    // The application is the notifier's parent and may have deleted it already; the QPointer is
    // null then, which prevents a second delete.
    if (reader_)
        delete reader_.data();
    // Every proxy has to go while the display is alive; display_, being a member, is destroyed
    // only after this body.
    buffers_.clear();
    outputs_.clear();
    if (seat_)
        destroyProxy(seat_);
    if (shell_)
        zwlr_layer_shell_v1_destroy(shell_);
    if (shm_)
        destroyProxy(shm_);
    if (compositor_)
        wl_compositor_destroy(compositor_);
    if (display_)
        flush();
}

wl_seat *LayerConnection::seat()
{
    // The one proxy is shared by later callers and belongs to this object. Where binding gave
    // null, the next call tries again.
    if (!seat_)
        seat_ = static_cast<wl_seat *>(display_->bind(&wl_seat_interface, 5));
    return seat_;
}

const LayerConnection::Output *LayerConnection::outputAt(const RootPoint &point) const
{
    // The first match wins where outputs overlap. With frames 1920 wide side by side, x = 1919 is
    // in the left one and x = 1920 in the right. The pointer returned is good for as long as the
    // connection.
    for (const auto &o : outputs_)
        if (o->frame.contains(QPoint(point.x, point.y)))
            return o.get();
    return outputs_.empty() ? nullptr : outputs_.front().get();
}

void LayerConnection::pump()
{
    wl_display *d = display_->get();
    // Preparing to read fails while events are still queued, so the queue is emptied first.
    while (wl_display_prepare_read(d) != 0)
        wl_display_dispatch_pending(d);
    // Only what has arrived: the notifier said there is something.
    wl_display_read_events(d);
    // Reading only queues the events; the listeners run here.
    wl_display_dispatch_pending(d);
    if (afterEvents_)
        afterEvents_();
    // Sends the requests that the listeners and afterEvents_ have just queued.
    flush();
    // A broken connection can stay readable, and the notifier would then fire without end.
    if (wl_display_get_error(d) != 0 && reader_)
        reader_->setEnabled(false);
}

bool LayerConnection::present(wl_surface *surface, const QImage &picture, const QSize &size, int scale)
{
    // Buffer pixels: a 1920x1080 surface at scale 2 takes a 3840x2160 buffer, so both sides divide
    // evenly by the scale, as the protocol demands.
    const int w = size.width() * scale;
    const int h = size.height() * scale;
    auto free = std::find_if(buffers_.begin(), buffers_.end(), [&](const std::unique_ptr<ShmBuffer> &b) {
        return !b->busy() && b->width() == w && b->height() == h;
    });
    if (free == buffers_.end()) {
        std::unique_ptr<ShmBuffer> buffer = ShmBuffer::create(shm_, w, h);
        if (!buffer)
            return false;
        // Two in flight at most: one shown, one being drawn.
        std::erase_if(buffers_, [](const std::unique_ptr<ShmBuffer> &b) { return !b->busy(); });
        // Whatever was idle had the wrong size, or the search would have taken it. Busy buffers
        // stay, as the compositor may still be reading them. Both changes to the vector invalidate
        // iterators, hence the new one below.
        buffers_.push_back(std::move(buffer));
        free = buffers_.end() - 1;
    }
    ShmBuffer &buffer = **free;
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        unsigned char *row = buffer.data() + std::size_t(y) * std::size_t(buffer.stride());
        if (y < pixels.height())
            std::memcpy(row, pixels.constScanLine(y), std::size_t(std::min(w, pixels.width())) * 4);
        else
            std::memset(row, 0, std::size_t(buffer.stride()));
    }
    wl_surface_set_buffer_scale(surface, scale);
    wl_surface_attach(surface, buffer.get(), 0, 0);
    // Damage is counted in surface units, so the size goes in without the scale.
    wl_surface_damage(surface, 0, 0, size.width(), size.height());
    buffer.markBusy();
    wl_surface_commit(surface);
    flush();
    return true;
}

void LayerConnection::flush() const { wl_display_flush(display_->get()); }

} // namespace orvel
