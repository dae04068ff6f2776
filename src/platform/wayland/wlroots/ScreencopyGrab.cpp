// SPDX-License-Identifier: MIT
// The screencopy route of a desktop-served grab: wlroots compositors (sway)
// copy a region of each output into a shared-memory buffer of ours.
#include "platform/wayland/shared/DesktopGrab.h"

#include "core/UniqueFd.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "wlr-screencopy-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

namespace orvel {

namespace {

using Clock = std::chrono::steady_clock;
// A copy takes one frame of the output; this is for a compositor that hangs.
constexpr auto copyTimeout = std::chrono::seconds(5);

// Frees only the client's side of the object and sends no request to the compositor.
void destroyOutput(wl_output *o) { wl_proxy_destroy(reinterpret_cast<wl_proxy *>(o)); }
void destroyShm(wl_shm *s) { wl_proxy_destroy(reinterpret_cast<wl_proxy *>(s)); }

using ScreencopyManager = WaylandPtr<zwlr_screencopy_manager_v1, zwlr_screencopy_manager_v1_destroy>;
using ScreencopyFrame = WaylandPtr<zwlr_screencopy_frame_v1, zwlr_screencopy_frame_v1_destroy>;
using OutputManager = WaylandPtr<zxdg_output_manager_v1, zxdg_output_manager_v1_destroy>;
using XdgOutput = WaylandPtr<zxdg_output_v1, zxdg_output_v1_destroy>;
using Output = WaylandPtr<wl_output, destroyOutput>;
using Shm = WaylandPtr<wl_shm, destroyShm>;
using ShmPool = WaylandPtr<wl_shm_pool, wl_shm_pool_destroy>;
using Buffer = WaylandPtr<wl_buffer, wl_buffer_destroy>;

// A mapped file, unmapped when it goes.
struct Mapping {
    // mmap reports failure as MAP_FAILED, not as null, so that value marks "nothing mapped"
    // throughout.
    void *data = MAP_FAILED;
    std::size_t size = 0;
    // MAP_SHARED is what makes the compositor's writes through the same file visible here; a
    // private mapping would not be bound to show them.
    Mapping(int fd, std::size_t bytes) : data(mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)), size(bytes) {}
    ~Mapping()
    {
        if (data != MAP_FAILED)
            munmap(data, size);
    }
    // A copy would unmap the same range a second time.
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    bool ok() const { return data != MAP_FAILED; }
};

// What is known of one output while a grab runs. Its address is the listeners' data pointer, so it
// must not move. Members go in reverse order, which destroys the xdg-output before its wl_output.
struct OutputPlace {
    Output output;
    XdgOutput xdg;
    DesktopRect logical; // where it sits in the global layout
    bool placed = false;
    std::int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL; // how the monitor is turned
};

// Only the transform is kept, since position and size come from placeListener. The empty entries
// hold the places of the other events.
const wl_output_listener outputListener = {
    [](void *data, wl_output *, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char *,
       const char *, std::int32_t transform) { static_cast<OutputPlace *>(data)->transform = transform; },
    [](void *, wl_output *, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {},
    [](void *, wl_output *) {},
    [](void *, wl_output *, std::int32_t) {},
    [](void *, wl_output *, const char *) {},
    [](void *, wl_output *, const char *) {},
};

// The size event is what sets `placed`; grabWithScreencopy leaves out an output that never got
// one, as its rectangle would be empty.
const zxdg_output_v1_listener placeListener = {
    [](void *data, zxdg_output_v1 *, std::int32_t x, std::int32_t y) {
        auto *o = static_cast<OutputPlace *>(data);
        o->logical.x = x;
        o->logical.y = y;
    },
    [](void *data, zxdg_output_v1 *, std::int32_t width, std::int32_t height) {
        auto *o = static_cast<OutputPlace *>(data);
        o->logical.width = width;
        o->logical.height = height;
        o->placed = true;
    },
    [](void *, zxdg_output_v1 *) {},
    [](void *, zxdg_output_v1 *, const char *) {},
    [](void *, zxdg_output_v1 *, const char *) {},
};

// The progress of one frame, written by frameListener and tested by the conditions copyOutput
// hands to dispatchUntil.
struct FrameState {
    std::uint32_t format = 0, width = 0, height = 0, stride = 0;
    std::uint32_t flags = 0;
    bool offered = false;    // a wl_shm buffer was described
    bool allOffered = false; // version 3: every buffer kind was described
    bool ready = false;
    bool failed = false;
};

// Entries follow the protocol's event order: buffer, flags, ready, failed, damage, linux_dmabuf,
// buffer_done. The dmabuf offer is ignored because the copy goes through shared memory.
const zwlr_screencopy_frame_v1_listener frameListener = {
    [](void *data, zwlr_screencopy_frame_v1 *, std::uint32_t format, std::uint32_t width, std::uint32_t height,
       std::uint32_t stride) {
        auto *f = static_cast<FrameState *>(data);
        f->format = format;
        f->width = width;
        f->height = height;
        f->stride = stride;
        f->offered = true;
    },
    [](void *data, zwlr_screencopy_frame_v1 *, std::uint32_t flags) { static_cast<FrameState *>(data)->flags = flags; },
    [](void *data, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t) {
        static_cast<FrameState *>(data)->ready = true;
    },
    [](void *data, zwlr_screencopy_frame_v1 *) { static_cast<FrameState *>(data)->failed = true; },
    [](void *, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    [](void *, zwlr_screencopy_frame_v1 *, std::uint32_t, std::uint32_t, std::uint32_t) {},
    [](void *data, zwlr_screencopy_frame_v1 *) { static_cast<FrameState *>(data)->allOffered = true; },
};

// Reads and handles events until `done` holds; false when the connection
// broke or the deadline passed first.
bool dispatchUntil(wl_display *display, const std::function<bool()> &done, Clock::time_point deadline)
{
    while (!done()) {
        // Preparing fails while events are still queued. They are dispatched first and `done` is
        // tested again, since one of them may be the awaited one and polling would then wait for
        // nothing.
        if (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
            continue;
        }
        // Requests are buffered on the client's side; without the flush the compositor might never
        // see the one whose answer is awaited.
        wl_display_flush(display);
        // Worked out anew on each pass, so interruptions and unrelated events do not extend the
        // deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{wl_display_get_fd(display), POLLIN, 0};
        if (left <= 0 || poll(&p, 1, int(left)) <= 0) {
            // A prepared read must be either carried out or cancelled; left open, it would block
            // other threads reading this connection.
            wl_display_cancel_read(display);
            if (left <= 0)
                return false;
            continue; // interrupted, or not yet
        }
        // Reading only queues the events. Dispatching them runs the listeners, which change the
        // state `done` looks at.
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

// Where a pixel's red, green and blue bytes sit in a 32-bit little-endian pixel.
struct ByteOrder {
    // Byte offsets from the start of the pixel.
    int r, g, b;
};
std::optional<ByteOrder> byteOrderOf(std::uint32_t format)
{
    switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888:
        // The format name runs from the highest byte to the lowest, so in little-endian memory
        // ARGB lies as B, G, R, A and red is at offset 2.
        return ByteOrder{2, 1, 0};
    case WL_SHM_FORMAT_ABGR8888:
    case WL_SHM_FORMAT_XBGR8888:
        return ByteOrder{0, 1, 2};
    default:
        // copyOutput gives up on such a format, naming its number in the error.
        return std::nullopt;
    }
}

struct BufferPoint {
    int x, y;
};

// Where the pixel at x,y of a w by h picture as the layout shows it sits in
// the copy of a monitor turned by `transform` (a wl_output transform).
BufferPoint bufferPoint(std::int32_t transform, int x, int y, int w, int h)
{
    // The quarter turns swap the axes. For a 1080 by 1920 picture with transform 90, the copy is
    // 1920 by 1080 and the picture's 0,0 is found at 0,1079, while 0,1919 is found at 1919,1079.
    switch (transform) {
    case WL_OUTPUT_TRANSFORM_90: return {y, w - 1 - x};
    case WL_OUTPUT_TRANSFORM_180: return {w - 1 - x, h - 1 - y};
    case WL_OUTPUT_TRANSFORM_270: return {h - 1 - y, x};
    case WL_OUTPUT_TRANSFORM_FLIPPED: return {w - 1 - x, y};
    case WL_OUTPUT_TRANSFORM_FLIPPED_90: return {y, x};
    case WL_OUTPUT_TRANSFORM_FLIPPED_180: return {x, h - 1 - y};
    case WL_OUTPUT_TRANSFORM_FLIPPED_270: return {h - 1 - y, w - 1 - x};
    default: return {x, y};
    }
}

// One output's share of the picture, as the compositor copied it.
struct Piece {
    DesktopRect logical; // the part of the layout it shows
    // In pixels and already turned to the layout's orientation, so it differs from the logical
    // size on a scaled output.
    int width = 0, height = 0;
    // Three bytes per pixel, rows from the top without padding.
    std::vector<std::uint8_t> rgb;
};

// A copy of the output's `local` region (in its own logical coordinates), or
// of all of it, showing `global` of the layout.
std::optional<Piece> copyOutput(wl_display *display, zwlr_screencopy_manager_v1 *manager, std::uint32_t version,
                                wl_shm *shm, wl_output *output, std::int32_t transform,
                                const std::optional<DesktopRect> &local, const DesktopRect &global, std::string &why)
{
    // Declared before the frame so that it outlives it: the frame's listener holds its address.
    FrameState state;
    // The 0 leaves the mouse pointer out of the copy. The region is given in the output's own
    // logical coordinates, not in pixels.
    ScreencopyFrame frame(local ? zwlr_screencopy_manager_v1_capture_output_region(manager, 0, output, local->x, local->y,
                                                                                   local->width, local->height)
                                : zwlr_screencopy_manager_v1_capture_output(manager, 0, output));
    zwlr_screencopy_frame_v1_add_listener(frame.get(), &frameListener, &state);
    // One deadline covers both waits below, so describing and copying share the five seconds.
    const auto deadline = Clock::now() + copyTimeout;
    // The event that ends the list of buffer kinds exists only from version 3 on. Waiting for it
    // on an older manager would run into the deadline, so there the shared-memory offer is enough.
    if (!dispatchUntil(display, [&] { return state.failed || (state.offered && (version < 3 || state.allOffered)); },
                       deadline)) {
        why = "the compositor did not describe the screen copy";
        return std::nullopt;
    }
    // A version 3 compositor can finish its list without having offered shared memory, which ends
    // the wait but leaves nothing to copy into.
    if (state.failed || !state.offered) {
        why = "the compositor refused to copy the screen";
        return std::nullopt;
    }
    const std::optional<ByteOrder> order = byteOrderOf(state.format);
    // The reading loop takes 4 bytes per pixel, so a row 1920 pixels wide needs a stride of at
    // least 7680; a smaller one would make rows overlap.
    if (!order || state.stride < state.width * 4 || state.width == 0 || state.height == 0) {
        why = "the screen copy comes in a pixel format Orvel does not read (" + std::to_string(state.format) + ")";
        return std::nullopt;
    }

    const std::size_t bytes = std::size_t(state.stride) * state.height;
    UniqueFd file(memfd_create("orvel-screencopy", MFD_CLOEXEC));
    // A new memfd is empty. It must be given its full size before use, because touching mapped
    // pages beyond the end of a file raises SIGBUS.
    if (!file || ftruncate(file.get(), off_t(bytes)) != 0) {
        why = "no memory for the screen copy";
        return std::nullopt;
    }
    const Mapping pixels(file.get(), bytes);
    if (!pixels.ok()) {
        why = "no memory for the screen copy";
        return std::nullopt;
    }
    Buffer buffer;
    {
        // The pool is needed only to create the buffer. Its memory stays with the compositor as
        // long as a buffer from it exists, so the pool can go at the end of this block.
        const ShmPool pool(wl_shm_create_pool(shm, file.get(), std::int32_t(bytes)));
        buffer.reset(wl_shm_pool_create_buffer(pool.get(), 0, std::int32_t(state.width), std::int32_t(state.height),
                                               std::int32_t(state.stride), state.format));
    }
    // The buffer has the size, stride and format the compositor announced, as the protocol
    // demands. It and the mapping must live until the frame reports ready.
    zwlr_screencopy_frame_v1_copy(frame.get(), buffer.get());
    // A failed frame also ends the wait, hence the separate test of `ready`; before that event the
    // pixels may be incomplete.
    if (!dispatchUntil(display, [&] { return state.ready || state.failed; }, deadline) || !state.ready) {
        why = "the compositor did not copy the screen";
        return std::nullopt;
    }

    // The copy is as the monitor scans it out: turned back, it is as the layout shows it.
    const bool sideways = transform & 1;
    const int bufferWidth = int(state.width), bufferHeight = int(state.height);
    // The odd transform values are the quarter turns, which swap the sides: a 1920 by 1080 copy
    // with transform 90 becomes a piece 1080 wide and 1920 high.
    Piece piece{global, sideways ? bufferHeight : bufferWidth, sideways ? bufferWidth : bufferHeight, {}};
    piece.rgb.resize(std::size_t(piece.width) * std::size_t(piece.height) * 3);
    const bool upsideDown = state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    const auto *base = static_cast<const std::uint8_t *>(pixels.data);
    std::uint8_t *out = piece.rgb.data();
    for (int y = 0; y < piece.height; ++y) {
        for (int x = 0; x < piece.width; ++x, out += 3) {
            BufferPoint at = bufferPoint(transform, x, y, piece.width, piece.height);
            // The flag concerns the rows of the copy itself, so it is applied after the turn and
            // with the copy's height.
            if (upsideDown)
                at.y = bufferHeight - 1 - at.y;
            // Rows are stepped by the stride, which may include padding after the last pixel. The
            // fourth byte of each pixel is dropped.
            const std::uint8_t *in = base + std::size_t(at.y) * state.stride + std::size_t(at.x) * 4;
            out[0] = in[order->r];
            out[1] = in[order->g];
            out[2] = in[order->b];
        }
    }
    return piece;
}

std::optional<DesktopRect> intersection(const DesktopRect &a, const DesktopRect &b)
{
    // For the area 1800,100 sized 400 by 300 and an output at 1920,0 sized 1920 by 1080, left is
    // 1920 and right 2200, giving 1920,100 sized 280 by 300.
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that merely touch share no pixel and count as apart.
    if (right <= left || bottom <= top)
        return std::nullopt;
    return DesktopRect{left, top, right - left, bottom - top};
}

// The pieces side by side as the layout places them, cut to the area, at
// the finest scale among them (an output scaled by 2 gives 2 pixels per
// logical one); a coarser piece is stretched to match (each picture pixel
// takes the piece's pixel under its centre), what no output shows stays black.
DesktopPicture compose(const DesktopRect &area, const std::vector<Piece> &pieces)
{
    // Starting at 1 keeps the picture from having fewer pixels than the area has logical units.
    double scale = 1;
    // The logical width is above zero here, since grabWithScreencopy makes pieces only for outputs
    // that overlap the area.
    for (const Piece &p : pieces)
        scale = std::max(scale, double(p.width) / p.logical.width);
    DesktopPicture picture;
    picture.width = int(std::lround(area.width * scale));
    picture.height = int(std::lround(area.height * scale));
    // Zero bytes are the black that remains where no piece is drawn.
    picture.rgb.assign(std::size_t(picture.width) * std::size_t(picture.height) * 3, 0);
    // Picture pixel `i` along one axis -> the piece's pixel, or -1 outside it.
    const auto sourceOf = [scale](int i, int areaStart, int pieceStart, int pieceLength, int pixels) {
        // With scale 2 and a piece of 100 logical units and 100 pixels, both starting at 0,
        // picture pixels 2 and 3 have their centres at 1.25 and 1.75 and both take pixel 1.
        const double logical = areaStart + (i + 0.5) / scale - pieceStart;
        // The end is excluded, so of two pieces side by side only one claims the shared edge. This
        // test also cuts a piece copied whole down to the area.
        if (logical < 0 || logical >= pieceLength)
            return -1;
        // The limit keeps rounding in the division from giving an index one past the last pixel.
        return std::min(pixels - 1, int(logical * pixels / pieceLength));
    };
    for (const Piece &p : pieces) {
        // The column mapping is the same for every row, so it is worked out once per piece.
        std::vector<int> columns(std::size_t(picture.width));
        for (int x = 0; x < picture.width; ++x)
            columns[std::size_t(x)] = sourceOf(x, area.x, p.logical.x, p.logical.width, p.width);
        for (int y = 0; y < picture.height; ++y) {
            const int row = sourceOf(y, area.y, p.logical.y, p.logical.height, p.height);
            if (row < 0)
                continue;
            const std::uint8_t *in = p.rgb.data() + std::size_t(row) * std::size_t(p.width) * 3;
            std::uint8_t *out = picture.rgb.data() + std::size_t(y) * std::size_t(picture.width) * 3;
            // Pieces are drawn in order; where outputs overlap in the layout, the later one covers
            // the earlier.
            for (int x = 0; x < picture.width; ++x)
                if (const int column = columns[std::size_t(x)]; column >= 0)
                    std::memcpy(out + std::size_t(x) * 3, in + std::size_t(column) * 3, 3);
        }
    }
    return picture;
}

} // namespace

// Finds the outputs' places, copies the share of each one that meets the area, and has compose
// join the shares. On failure `why` holds the text for the user and no partial picture is
// returned.
std::optional<DesktopPicture> grabWithScreencopy(const DesktopRect &area, std::string &why)
{
    if (area.width <= 0 || area.height <= 0) {
        why = "nothing to capture: the area is empty";
        return std::nullopt;
    }
    const std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(why);
    if (!display)
        return std::nullopt;
    std::uint32_t version = 0;
    // The version obtained is passed on to copyOutput, which waits for different events depending
    // on it.
    const ScreencopyManager manager(
        static_cast<zwlr_screencopy_manager_v1 *>(display->bind(&zwlr_screencopy_manager_v1_interface, 3, &version)));
    const Shm shm(static_cast<wl_shm *>(display->bind(&wl_shm_interface, 1)));
    const OutputManager places(static_cast<zxdg_output_manager_v1 *>(display->bind(&zxdg_output_manager_v1_interface, 3)));
    // All three are required: the manager copies, the shared memory receives, and the xdg-output
    // manager tells where each output lies.
    if (!manager || !shm || !places) {
        why = "the compositor offers no screen copy";
        return std::nullopt;
    }
    // The records are held by pointer because the vector may move its elements as it grows, while
    // the listeners keep the record's address.
    std::vector<std::unique_ptr<OutputPlace>> outputs;
    for (void *o : display->bindAll(&wl_output_interface, 1)) {
        auto place = std::make_unique<OutputPlace>();
        place->output.reset(static_cast<wl_output *>(o));
        wl_output_add_listener(place->output.get(), &outputListener, place.get());
        place->xdg.reset(zxdg_output_manager_v1_get_xdg_output(places.get(), place->output.get()));
        zxdg_output_v1_add_listener(place->xdg.get(), &placeListener, place.get());
        outputs.push_back(std::move(place));
    }
    // The listeners run within this call, so transforms and places are known from here on.
    if (!display->roundtrip()) {
        why = "the compositor closed the connection";
        return std::nullopt;
    }

    std::vector<Piece> pieces;
    for (const auto &o : outputs) {
        if (!o->placed)
            continue;
        const std::optional<DesktopRect> part = intersection(area, o->logical);
        if (!part)
            continue;
        // A turned monitor is copied whole and cut here: sway 1.7 copies
        // another part of it than the region asked for.
        const bool whole = o->transform != WL_OUTPUT_TRANSFORM_NORMAL;
        // The layout's coordinates become the output's own: the part 1920,100 on an output at
        // 1920,0 is asked for as 0,100. Leaving this empty makes copyOutput take the whole output.
        const std::optional<DesktopRect> local =
            whole ? std::nullopt
                  : std::optional(DesktopRect{part->x - o->logical.x, part->y - o->logical.y, part->width, part->height});
        // The rectangle passed as `global` has to match what is copied, the full output or just
        // the part, because compose derives scale and position from it. Outputs are copied one
        // after another, each with its own deadline.
        std::optional<Piece> piece = copyOutput(display->get(), manager.get(), version, shm.get(), o->output.get(),
                                                o->transform, local, whole ? o->logical : *part, why);
        // One failed copy fails the whole grab; otherwise its share would come out black as if no
        // screen were there.
        if (!piece)
            return std::nullopt;
        pieces.push_back(std::move(*piece));
    }
    if (pieces.empty()) {
        why = "the area " + std::to_string(area.x) + "," + std::to_string(area.y) + "," + std::to_string(area.width)
            + "," + std::to_string(area.height) + " is on no screen";
        return std::nullopt;
    }
    return compose(area, pieces);
}

} // namespace orvel
