// SPDX-License-Identifier: MIT
#pragma once

#include "X11Connection.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvel {

// A rectangle of root-window pixels.
struct RootRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    // Computed in 64 bits: a rectangle handed in from the command line may
    // reach far past the screen without its edges overflowing.
    RootRect intersected(const RootRect &other) const;
    bool operator==(const RootRect &) const = default;
};

// How the server lays out the pixels of a ZPixmap image: the pixmap format of
// the root's depth and the masks of the root's visual.
struct X11PixelFormat {
    int bitsPerPixel = 32;
    bool msbFirst = false; // the server's image byte order
    uint32_t redMask = 0xff0000;
    uint32_t greenMask = 0x00ff00;
    uint32_t blueMask = 0x0000ff;

    // Converts one row of `width` server pixels to 8-bit RGB (3 * width bytes).
    void toRgb(const uint8_t *src, int width, uint8_t *rgb) const;
};

// The pixels of one grabbed rectangle as 8-bit RGB rows, 3 * width bytes
// each. This is the only full-size copy: the server's pixels pass through a
// small strip and are converted as they arrive.
class ScreenImage {
public:
    ScreenImage(int width, int height); // check valid(): the pages may not be there
    ScreenImage(ScreenImage &&) noexcept;
    ScreenImage &operator=(ScreenImage &&) noexcept;
    ~ScreenImage();

    bool valid() const;
    int width() const { return width_; }
    int height() const { return height_; }
    const uint8_t *row(int y) const;
    uint8_t *row(int y);
    // Whether the pixels came through MIT-SHM rather than GetImage replies.
    bool fromSharedMemory() const { return fromSharedMemory_; }
    void setFromSharedMemory(bool on) { fromSharedMemory_ = on; }

private:
    class Pages;
    std::unique_ptr<Pages> pages_;
    int width_ = 0;
    int height_ = 0;
    bool fromSharedMemory_ = false;
};

// The top-level window that holds a client window: the window manager's frame
// when there is one (the child of the root its reparenting made), else the
// window itself.
struct X11Frame {
    xcb_window_t window = XCB_NONE;
    RootRect outer;    // border included, wherever it lies
    RootRect onScreen; // `outer` clipped to the root: what a capture returns
    uint8_t depth = 0;
    xcb_visualid_t visual = 0;
};

// Reads what the user sees on the root window. Without a compositor the root
// shows every window as drawn, so one window is grabbed as the root rectangle
// under its frame; with one, the frame's own pixels can be read instead, so
// windows above it do not show. Pixels are read in strips with the server
// grabbed, so the picture is one moment even though it takes several requests.
class X11ScreenGrabber {
public:
    enum class Transport {
        Auto,      // MIT-SHM when the server offers it and accepts our segment, else GetImage
        GetImage,  // always the plain request (remote servers, or to compare in tests)
    };
    explicit X11ScreenGrabber(const X11Connection &conn, Transport transport = Transport::Auto);

    RootRect rootRect() const;
    // The on-screen rectangle of the top-level window holding `window` (the
    // window manager's frame when there is one, its border included), clipped
    // to the root. Nothing, with the reason in `why`, when the window does not
    // exist, is not viewable or lies off the screen.
    std::optional<RootRect> windowFrame(xcb_window_t window, std::string &why) const;
    // The same, with what it takes to read the frame's own pixels.
    std::optional<X11Frame> frameOf(xcb_window_t window, std::string &why) const;
    // `rect` must lie inside the root. Nothing, with the reason in `why`, on failure.
    std::optional<ScreenImage> grab(const RootRect &rect, std::string &why) const;
    // The same picture handed on strip by strip as it is converted, the
    // server held until the last: it is never in memory whole. `sink` gets
    // `count` RGB rows, 3 * width bytes each and `stride` apart, valid for the
    // call only, top to bottom; returning false stops the read (false is then
    // returned with `why` left alone). False, with the reason in `why`, on failure.
    using RowSink = std::function<bool(const uint8_t *rows, std::size_t stride, int count)>;
    bool grab(const RootRect &rect, const RowSink &sink, std::string &why) const;
    // The `onScreen` part of the frame as the frame itself holds it, in the
    // off-screen pixmap a compositing manager has redirected it to: windows
    // covering it are not in the picture. Nothing, with the reason in `why`,
    // when the frame is not redirected (no compositing manager, or one that
    // paints this window straight to the screen) or has changed size since.
    std::optional<ScreenImage> grabFrameContents(const X11Frame &frame, std::string &why) const;

private:
    // The root's `rect`, whole or handed to `sink` strip by strip.
    std::optional<ScreenImage> readRoot(const RootRect &rect, const RowSink *sink, std::string &why) const;

    const X11Connection &conn_;
    Transport transport_;
};

} // namespace orvel
