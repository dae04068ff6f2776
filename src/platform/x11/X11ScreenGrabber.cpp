// SPDX-License-Identifier: MIT
#include "X11ScreenGrabber.h"

#include <xcb/composite.h>
#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace orvel {

// Anonymous pages mapped all at once: one call instead of a fault per page
// while the rows are filled.
class ScreenImage::Pages {
public:
    explicit Pages(std::size_t size) : size_(size)
    {
        void *p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            return;
        data_ = static_cast<uint8_t *>(p);
        // Filled once, front to back: 2 MiB pages take far fewer faults, which
        // on a virtual machine (each first touch a trip to the host) cost
        // more than the conversion itself.
        madvise(p, size, MADV_HUGEPAGE);
    }
    ~Pages()
    {
        if (data_)
            munmap(data_, size_);
    }
    Pages(const Pages &) = delete;
    Pages &operator=(const Pages &) = delete;
    uint8_t *data() const { return data_; }

private:
    std::size_t size_;
    uint8_t *data_ = nullptr;
};

namespace {

std::string windowName(xcb_window_t window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(window));
    return text;
}

// The ZPixmap layout of a drawable of this depth and visual (the root's, or a
// window's), read from the connection setup.
struct PixelLayout {
    X11PixelFormat format;
    int scanlinePad = 32;
};

std::optional<PixelLayout> readLayout(const X11Connection &conn, uint8_t depth, xcb_visualid_t visualId,
                                     std::string &why)
{
    const xcb_setup_t *setup = xcb_get_setup(conn.get());
    const xcb_screen_t *screen = conn.screen();
    PixelLayout layout;
    layout.format.msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    bool haveFormat = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == depth) {
            layout.format.bitsPerPixel = it.data->bits_per_pixel;
            layout.scanlinePad = it.data->scanline_pad;
            haveFormat = true;
        }
    }
    const xcb_visualtype_t *visual = nullptr;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == visualId) {
                visual = v.data;
                break;
            }
        }
    }
    const int bpp = layout.format.bitsPerPixel;
    const bool bppSupported = bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    // Palette visuals would need the colormap; no desktop of this century uses one.
    if (!haveFormat || !visual || !bppSupported || layout.scanlinePad % 8 != 0
        || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)) {
        why = "the screen's pixel format is not supported (depth " + std::to_string(depth) + ")";
        return std::nullopt;
    }
    layout.format.redMask = visual->red_mask;
    layout.format.greenMask = visual->green_mask;
    layout.format.blueMask = visual->blue_mask;
    return layout;
}

// A System V segment the server fills in place, so the pixels never cross
// the socket.
class SharedSegment {
public:
    SharedSegment(xcb_connection_t *conn, std::size_t size) : conn_(conn)
    {
        id_ = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
        if (id_ < 0)
            return;
        void *address = shmat(id_, nullptr, SHM_RDONLY);
        // Marked for removal at once, before any request to the server that a
        // kill could interrupt: the memory then goes with the last detach,
        // ours or the server's, however this process ends. Linux still lets
        // the server attach a segment so marked, by its id.
        markForRemoval();
        if (address == reinterpret_cast<void *>(-1))
            return;
        address_ = static_cast<const uint8_t *>(address);
        // Mapping every page in one call costs a fraction of taking a fault
        // per page while the rows are read; older kernels just decline.
        madvise(address, size, MADV_POPULATE_READ);
    }
    ~SharedSegment()
    {
        if (serverSegment_ != XCB_NONE) {
            xcb_shm_detach(conn_, serverSegment_);
            xcb_flush(conn_);
        }
        if (address_)
            shmdt(address_);
    }
    SharedSegment(const SharedSegment &) = delete;
    SharedSegment &operator=(const SharedSegment &) = delete;

    bool ok() const { return address_ != nullptr; }
    int id() const { return id_; }
    const uint8_t *data() const { return address_; }
    void attachedByServer(xcb_shm_seg_t segment) { serverSegment_ = segment; }

private:
    void markForRemoval()
    {
        if (id_ >= 0)
            shmctl(id_, IPC_RMID, nullptr);
    }

    xcb_connection_t *conn_;
    int id_ = -1;
    const uint8_t *address_ = nullptr;
    xcb_shm_seg_t serverSegment_ = XCB_NONE;
};

bool serverHasShm(xcb_connection_t *conn)
{
    const xcb_query_extension_reply_t *ext = xcb_get_extension_data(conn, &xcb_shm_id);
    return ext && ext->present;
}

// Holds every other client off while the strips are read, so the picture is
// one moment of the screen.
class ServerGrab {
public:
    explicit ServerGrab(xcb_connection_t *conn) : conn_(conn) { xcb_grab_server(conn_); }
    ~ServerGrab()
    {
        xcb_ungrab_server(conn_);
        xcb_flush(conn_);
    }
    ServerGrab(const ServerGrab &) = delete;
    ServerGrab &operator=(const ServerGrab &) = delete;

private:
    xcb_connection_t *conn_;
};

// A pixmap id for NameWindowPixmap; freed once the server has made it.
class NamedPixmap {
public:
    explicit NamedPixmap(xcb_connection_t *conn) : conn_(conn), id_(xcb_generate_id(conn)) {}
    ~NamedPixmap()
    {
        if (named_)
            xcb_free_pixmap(conn_, id_);
    }
    NamedPixmap(const NamedPixmap &) = delete;
    NamedPixmap &operator=(const NamedPixmap &) = delete;

    xcb_pixmap_t id() const { return id_; }
    void named() { named_ = true; }

private:
    xcb_connection_t *conn_;
    xcb_pixmap_t id_;
    bool named_ = false;
};

// Where converted rows go: into the whole picture, or into a strip that a
// sink takes once it is full.
struct RowTarget {
    ScreenImage &image;
    const X11ScreenGrabber::RowSink *sink = nullptr;
    int delivered = 0; // rows the sink has taken
    bool sinkStopped = false;

    uint8_t *row(int y) { return image.row(sink ? y - delivered : y); }
    bool stripDone(int rows)
    {
        if (!sink)
            return true;
        if (!(*sink)(image.row(0), static_cast<std::size_t>(image.width()) * 3, rows)) {
            sinkStopped = true;
            return false;
        }
        delivered += rows;
        return true;
    }
};

// `fetch(top, rows)` returns the server's pixels of those rows of `rect`,
// valid until the next call, or nothing.
template <class Fetch>
bool readStrips(RowTarget &target, const RootRect &rect, int stripRows, std::size_t stride,
                const X11PixelFormat &format, Fetch &&fetch)
{
    for (int top = 0; top < rect.height; top += stripRows) {
        const int rows = std::min(stripRows, rect.height - top);
        const uint8_t *data = fetch(top, rows);
        if (!data)
            return false;
        for (int r = 0; r < rows; ++r)
            format.toRgb(data + stride * static_cast<std::size_t>(r), rect.width, target.row(top + r));
        if (!target.stripDone(rows))
            return false;
    }
    return true;
}

bool readShared(const X11Connection &conn, xcb_drawable_t drawable, RowTarget &target, const RootRect &rect,
                int stripRows, std::size_t stride, const X11PixelFormat &format)
{
    xcb_connection_t *c = conn.get();
    SharedSegment segment(c, stride * static_cast<std::size_t>(stripRows));
    if (!segment.ok())
        return false;
    const xcb_shm_seg_t serverSegment = xcb_generate_id(c);
    // A server on another host, or in another IPC namespace, refuses the segment.
    XcbReply<xcb_generic_error_t> attachError(
        xcb_request_check(c, xcb_shm_attach_checked(c, serverSegment, static_cast<uint32_t>(segment.id()), 0)));
    if (attachError)
        return false;
    segment.attachedByServer(serverSegment);
    return readStrips(target, rect, stripRows, stride, format, [&](int top, int rows) -> const uint8_t * {
        auto cookie = xcb_shm_get_image(c, drawable, static_cast<int16_t>(rect.x),
                                        static_cast<int16_t>(rect.y + top), static_cast<uint16_t>(rect.width),
                                        static_cast<uint16_t>(rows), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, serverSegment, 0);
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c, cookie, &error));
        XcbReply<xcb_generic_error_t> errorOwner(error);
        return reply ? segment.data() : nullptr;
    });
}

bool readPlain(const X11Connection &conn, xcb_drawable_t drawable, RowTarget &target, const RootRect &rect,
               int stripRows, std::size_t stride, const X11PixelFormat &format, std::string &why)
{
    xcb_connection_t *c = conn.get();
    XcbReply<xcb_get_image_reply_t> reply;
    return readStrips(target, rect, stripRows, stride, format, [&](int top, int rows) -> const uint8_t * {
        auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<int16_t>(rect.x),
                                    static_cast<int16_t>(rect.y + top), static_cast<uint16_t>(rect.width),
                                    static_cast<uint16_t>(rows), ~0u);
        xcb_generic_error_t *error = nullptr;
        reply.reset(xcb_get_image_reply(c, cookie, &error));
        XcbReply<xcb_generic_error_t> errorOwner(error);
        if (!reply) {
            why = error ? "the X server refused to read the screen (error " + std::to_string(error->error_code) + ")"
                        : "the connection to the X server was lost while reading the screen";
            return nullptr;
        }
        if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < stride * static_cast<std::size_t>(rows)) {
            why = "the X server sent a short image";
            return nullptr;
        }
        return xcb_get_image_data(reply.get());
    });
}

// A rectangle of a drawable, with its picture allocated before the server is
// grabbed: mapping the pages takes a while and holds no one else off.
class PendingRead {
public:
    // `streamed`: room for one strip only, handed to a sink as it fills.
    static std::optional<PendingRead> make(const X11Connection &conn, uint8_t depth, xcb_visualid_t visual,
                                           const RootRect &rect, bool streamed, std::string &why)
    {
        std::optional<PixelLayout> layout = readLayout(conn, depth, visual, why);
        if (!layout)
            return std::nullopt;
        const std::size_t pad = static_cast<std::size_t>(layout->scanlinePad);
        const std::size_t stride =
            (static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(layout->format.bitsPerPixel) + pad - 1)
            / pad * pad / 8;
        // The server takes a page fault on its first write to each page of a
        // segment; a strip of about a megabyte, faulted once and reused, costs
        // a small share of what a full-screen segment does.
        constexpr std::size_t stripBytes = 1 << 20;
        const int stripRows = static_cast<int>(std::clamp<std::size_t>(stripBytes / stride, 1, std::size_t(rect.height)));
        ScreenImage image(rect.width, streamed ? stripRows : rect.height);
        if (!image.valid()) {
            why = "not enough memory for a " + std::to_string(rect.width) + "x" + std::to_string(image.height())
                + " picture";
            return std::nullopt;
        }
        return PendingRead(*layout, rect, std::move(image), stride, stripRows);
    }

    // `rect` of `drawable`, in the drawable's coordinates; the caller holds
    // the server. With a sink the rows go there, and the strip comes back.
    std::optional<ScreenImage> run(const X11Connection &conn, xcb_drawable_t drawable,
                                   X11ScreenGrabber::Transport transport, std::string &why,
                                   const X11ScreenGrabber::RowSink *sink = nullptr)
    {
        RowTarget target{image_, sink};
        if (transport == X11ScreenGrabber::Transport::Auto && serverHasShm(conn.get())
            && readShared(conn, drawable, target, rect_, stripRows_, stride_, layout_.format)) {
            image_.setFromSharedMemory(true);
            return std::move(image_);
        }
        if (target.sinkStopped)
            return std::nullopt;
        // Rows already handed on cannot be taken back: only a read that
        // failed before its first strip starts again without shared memory.
        if (target.delivered > 0) {
            why = "the X server stopped sending the screen part of the way";
            return std::nullopt;
        }
        if (!readPlain(conn, drawable, target, rect_, stripRows_, stride_, layout_.format, why))
            return std::nullopt;
        return std::move(image_);
    }

private:
    PendingRead(const PixelLayout &layout, const RootRect &rect, ScreenImage image, std::size_t stride, int stripRows)
        : layout_(layout), rect_(rect), image_(std::move(image)), stride_(stride), stripRows_(stripRows)
    {
    }

    PixelLayout layout_;
    RootRect rect_;
    ScreenImage image_;
    std::size_t stride_ = 0;
    int stripRows_ = 1;
};

struct Channel {
    uint32_t mask;
    int shift;
    int bits;

    explicit Channel(uint32_t m)
        : mask(m), shift(m ? std::countr_zero(m) : 0), bits(std::popcount(m))
    {
    }
    uint8_t operator()(uint32_t pixel) const
    {
        const uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return static_cast<uint8_t>(v >> (bits - 8));
        if (bits == 0)
            return 0;
        const uint32_t max = (1u << bits) - 1;
        return static_cast<uint8_t>((v * 255 + max / 2) / max); // full white stays 255
    }
};

template <int Bytes, bool MsbFirst>
uint32_t readPixel(const uint8_t *p)
{
    uint32_t v = 0;
    for (int i = 0; i < Bytes; ++i) {
        const int shift = MsbFirst ? 8 * (Bytes - 1 - i) : 8 * i;
        v |= static_cast<uint32_t>(p[i]) << shift;
    }
    return v;
}

template <int Bytes, bool MsbFirst>
void convertRow(const uint8_t *src, int width, uint8_t *rgb, const Channel &r, const Channel &g, const Channel &b)
{
    for (int x = 0; x < width; ++x, src += Bytes, rgb += 3) {
        const uint32_t pixel = readPixel<Bytes, MsbFirst>(src);
        rgb[0] = r(pixel);
        rgb[1] = g(pixel);
        rgb[2] = b(pixel);
    }
}

template <bool MsbFirst>
void convertRow(int bytes, const uint8_t *src, int width, uint8_t *rgb, const Channel &r, const Channel &g,
                const Channel &b)
{
    switch (bytes) {
    case 1: convertRow<1, MsbFirst>(src, width, rgb, r, g, b); break;
    case 2: convertRow<2, MsbFirst>(src, width, rgb, r, g, b); break;
    case 3: convertRow<3, MsbFirst>(src, width, rgb, r, g, b); break;
    default: convertRow<4, MsbFirst>(src, width, rgb, r, g, b); break;
    }
}

} // namespace

RootRect RootRect::intersected(const RootRect &other) const
{
    const long long left = std::max<long long>(x, other.x);
    const long long top = std::max<long long>(y, other.y);
    const long long right = std::min<long long>(static_cast<long long>(x) + width,
                                                static_cast<long long>(other.x) + other.width);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + height,
                                                 static_cast<long long>(other.y) + other.height);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

void X11PixelFormat::toRgb(const uint8_t *src, int width, uint8_t *rgb) const
{
    // The layout of nearly every X server today: xRGB in little-endian words.
    if (bitsPerPixel == 32 && !msbFirst && redMask == 0xff0000 && greenMask == 0x00ff00 && blueMask == 0x0000ff) {
        // Four pixels become three words: byte by byte this loop was a third
        // of the capture tool's time. Each pixel 0xXXRRGGBB turns into
        // 0x00BBGGRR, whose low three bytes are R, G, B in memory order.
        auto rgbOf = [](const uint8_t *p) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            return __builtin_bswap32(v) >> 8;
        };
        int x = 0;
        for (; std::endian::native == std::endian::little && x + 4 <= width; x += 4, src += 16, rgb += 12) {
            const uint32_t p0 = rgbOf(src), p1 = rgbOf(src + 4), p2 = rgbOf(src + 8), p3 = rgbOf(src + 12);
            const uint32_t words[3] = {p0 | p1 << 24, p1 >> 8 | p2 << 16, p2 >> 16 | p3 << 8};
            std::memcpy(rgb, words, sizeof words);
        }
        for (; x < width; ++x, src += 4, rgb += 3) {
            rgb[0] = src[2];
            rgb[1] = src[1];
            rgb[2] = src[0];
        }
        return;
    }
    const Channel r(redMask), g(greenMask), b(blueMask);
    if (msbFirst)
        convertRow<true>(bitsPerPixel / 8, src, width, rgb, r, g, b);
    else
        convertRow<false>(bitsPerPixel / 8, src, width, rgb, r, g, b);
}

ScreenImage::ScreenImage(int width, int height)
    : pages_(std::make_unique<Pages>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)),
      width_(width), height_(height)
{
}
ScreenImage::ScreenImage(ScreenImage &&) noexcept = default;
ScreenImage &ScreenImage::operator=(ScreenImage &&) noexcept = default;
ScreenImage::~ScreenImage() = default;

bool ScreenImage::valid() const { return pages_ && pages_->data(); }
const uint8_t *ScreenImage::row(int y) const
{
    return pages_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 3;
}
uint8_t *ScreenImage::row(int y)
{
    return pages_->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 3;
}

X11ScreenGrabber::X11ScreenGrabber(const X11Connection &conn, Transport transport)
    : conn_(conn), transport_(transport)
{
}

RootRect X11ScreenGrabber::rootRect() const
{
    return {0, 0, conn_.screen()->width_in_pixels, conn_.screen()->height_in_pixels};
}

std::optional<RootRect> X11ScreenGrabber::windowFrame(xcb_window_t window, std::string &why) const
{
    const std::optional<X11Frame> frame = frameOf(window, why);
    if (!frame)
        return std::nullopt;
    return frame->onScreen;
}

std::optional<X11Frame> X11ScreenGrabber::frameOf(xcb_window_t window, std::string &why) const
{
    xcb_connection_t *c = conn_.get();
    const xcb_window_t root = conn_.root();
    if (window == root) {
        why = "window " + windowName(window) + " is the root window, not a top-level window";
        return std::nullopt;
    }
    // A client window sits inside its frame; the frame is the child of the root.
    xcb_window_t top = window;
    for (;;) {
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
        if (!tree || tree->root != root) {
            why = "there is no window " + windowName(window) + " on this screen";
            return std::nullopt;
        }
        if (tree->parent == root)
            break;
        top = tree->parent;
    }
    auto geometryCookie = xcb_get_geometry(c, top);
    auto attributesCookie = xcb_get_window_attributes(c, top);
    auto positionCookie = xcb_translate_coordinates(c, top, root, 0, 0);
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, geometryCookie, nullptr));
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, attributesCookie, nullptr));
    XcbReply<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(c, positionCookie, nullptr));
    if (!geometry || !attributes || !position) {
        why = "window " + windowName(window) + " went away";
        return std::nullopt;
    }
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        why = "window " + windowName(window) + " is not visible";
        return std::nullopt;
    }
    X11Frame frame;
    frame.window = top;
    frame.depth = geometry->depth;
    frame.visual = attributes->visual;
    // The translated origin is inside the border; the border is part of what the user sees.
    const int border = geometry->border_width;
    frame.outer = {position->dst_x - border, position->dst_y - border, geometry->width + 2 * border,
                   geometry->height + 2 * border};
    frame.onScreen = frame.outer.intersected(rootRect());
    if (frame.onScreen.empty()) {
        why = "window " + windowName(window) + " lies off the screen";
        return std::nullopt;
    }
    return frame;
}

std::optional<ScreenImage> X11ScreenGrabber::grab(const RootRect &rect, std::string &why) const
{
    return readRoot(rect, nullptr, why);
}

bool X11ScreenGrabber::grab(const RootRect &rect, const RowSink &sink, std::string &why) const
{
    return readRoot(rect, &sink, why).has_value();
}

std::optional<ScreenImage> X11ScreenGrabber::readRoot(const RootRect &rect, const RowSink *sink, std::string &why) const
{
    if (rect.empty() || rect.intersected(rootRect()) != rect) {
        why = "the area to capture is not inside the screen";
        return std::nullopt;
    }
    std::optional<PendingRead> pending = PendingRead::make(
        conn_, conn_.screen()->root_depth, conn_.screen()->root_visual, rect, sink != nullptr, why);
    if (!pending)
        return std::nullopt;
    const ServerGrab hold(conn_.get());
    return pending->run(conn_, conn_.root(), transport_, why, sink);
}

std::optional<ScreenImage> X11ScreenGrabber::grabFrameContents(const X11Frame &frame, std::string &why) const
{
    xcb_connection_t *c = conn_.get();
    const xcb_query_extension_reply_t *composite = xcb_get_extension_data(c, &xcb_composite_id);
    if (!composite || !composite->present) {
        why = "the X server has no Composite extension";
        return std::nullopt;
    }
    // The pixmap starts at the frame's outer corner, border included.
    const RootRect inPixmap{frame.onScreen.x - frame.outer.x, frame.onScreen.y - frame.outer.y, frame.onScreen.width,
                            frame.onScreen.height};
    std::optional<PendingRead> pending = PendingRead::make(conn_, frame.depth, frame.visual, inPixmap, false, why);
    if (!pending)
        return std::nullopt;
    // Held from the naming to the last strip: the frame can neither resize
    // nor unmap in between, so the pixmap stays the one measured here.
    const ServerGrab hold(c);
    // Naming a window's pixmap came with version 0.2.
    auto versionCookie = xcb_composite_query_version(c, XCB_COMPOSITE_MAJOR_VERSION, XCB_COMPOSITE_MINOR_VERSION);
    NamedPixmap pixmap(c);
    auto nameCookie = xcb_composite_name_window_pixmap_checked(c, frame.window, pixmap.id());
    auto sizeCookie = xcb_get_geometry(c, pixmap.id());
    XcbReply<xcb_composite_query_version_reply_t> version(xcb_composite_query_version_reply(c, versionCookie, nullptr));
    XcbReply<xcb_generic_error_t> nameError(xcb_request_check(c, nameCookie));
    if (!nameError)
        pixmap.named();
    XcbReply<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(c, sizeCookie, nullptr));
    if (!version || (version->major_version == 0 && version->minor_version < 2)) {
        why = "the X server's Composite extension cannot name window pixmaps";
        return std::nullopt;
    }
    // Unredirected windows have no pixmap of their own: BadMatch.
    if (nameError || !size) {
        why = "window " + windowName(frame.window) + " is not redirected by a compositing manager";
        return std::nullopt;
    }
    if (size->width != frame.outer.width || size->height != frame.outer.height) {
        why = "window " + windowName(frame.window) + " changed size while it was captured";
        return std::nullopt;
    }
    return pending->run(conn_, pixmap.id(), transport_, why);
}

} // namespace orvel
