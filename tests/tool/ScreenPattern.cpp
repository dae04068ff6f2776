// SPDX-License-Identifier: MIT
#include "ScreenPattern.h"

#include <functional>
#include <vector>

namespace {

// Draws test pictures on an X display, either as the root window's background or as that of a new
// window. Both public functions first check that pixels are stored the way the drawing code writes
// them, then have the picture uploaded into a pixmap strip by strip. The pixmap becomes a
// background, so the server does the painting, and a last round trip makes sure the requests were
// processed before the caller goes on.
bool isXrgb32(const orvel::X11Connection &conn)
{
    const xcb_screen_t *screen = conn.screen();
    const xcb_setup_t *setup = xcb_get_setup(conn.get());
    if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    // The screen names its root visual only by id; the colour masks are found by walking the
    // visuals of each depth until that id turns up.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
    return false;
}

// A pixmap of the root's depth holding the pattern; the caller frees it.
xcb_pixmap_t patternPixmap(const orvel::X11Connection &conn, int width, int height,
                           const std::function<Rgb(int, int)> &pattern)
{
    xcb_connection_t *c = conn.get();
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, conn.screen()->root_depth, pixmap, conn.root(), uint16_t(width), uint16_t(height));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const int stripRows = 16; // keeps each request far below the server's limit
    std::vector<uint8_t> strip(std::size_t(width) * stripRows * 4);
    for (int top = 0; top < height; top += stripRows) {
        // The last strip may be shorter: a height of 200 gives twelve strips of 16 rows and one of
        // 8.
        const int rows = std::min(stripRows, height - top);
        uint8_t *p = strip.data();
        for (int y = top; y < top + rows; ++y) {
            for (int x = 0; x < width; ++x, p += 4) {
                const Rgb c = pattern(x, y);
                // Least significant byte first with red at 0xff0000 puts blue at the lowest
                // address; the fourth byte is padding.
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
                p[3] = 0;
            }
        }
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(width), uint16_t(rows), 0, int16_t(top), 0,
                      conn.screen()->root_depth, uint32_t(std::size_t(width) * rows * 4), strip.data());
    }
    xcb_free_gc(c, gc);
    return pixmap;
}

void sync(const orvel::X11Connection &conn)
{
    // The reply can only come after the server handled what this connection sent before, so
    // waiting for it is the barrier. The content is not used.
    orvel::XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(conn.get(), xcb_get_input_focus(conn.get()), nullptr));
}

} // namespace

bool showRootPattern(const orvel::X11Connection &conn)
{
    if (!isXrgb32(conn))
        return false;
    xcb_connection_t *c = conn.get();
    const xcb_pixmap_t pixmap =
        patternPixmap(conn, conn.screen()->width_in_pixels, conn.screen()->height_in_pixels, rootPattern);
    xcb_change_window_attributes(c, conn.root(), XCB_CW_BACK_PIXMAP, &pixmap);
    // A new background does not repaint what is already shown, so the root is cleared; width and
    // height 0 reach to its far edges.
    xcb_clear_area(c, 0, conn.root(), 0, 0, 0, 0);
    xcb_free_pixmap(c, pixmap);
    sync(conn);
    return true;
}

xcb_window_t createPatternWindow(const orvel::X11Connection &conn, int x, int y, int width, int height,
                                 int borderWidth, bool map)
{
    if (!isXrgb32(conn))
        return XCB_NONE;
    xcb_connection_t *c = conn.get();
    // The server repaints a background pixmap by itself, so the picture
    // survives being framed, moved or uncovered.
    const xcb_pixmap_t pixmap = patternPixmap(conn, width, height, windowPattern);
    const xcb_window_t window = xcb_generate_id(c);
    // The order must follow the mask bits from low to high: background pixmap, then border pixel.
    const uint32_t values[] = {pixmap, 0};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, conn.root(), int16_t(x), int16_t(y), uint16_t(width),
                      uint16_t(height), uint16_t(borderWidth), XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      conn.screen()->root_visual, XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL, values);
    xcb_free_pixmap(c, pixmap);
    if (map)
        xcb_map_window(c, window);
    sync(conn);
    return window;
}
