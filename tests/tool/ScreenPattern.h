// SPDX-License-Identifier: MIT
#pragma once

#include "platform/x11/X11Connection.h"

#include <xcb/xcb.h>

#include <cstdint>

// Deterministic pictures put on a test display, so a capture can be checked
// pixel by pixel: every pixel of each pattern differs from its neighbours'
// and from the other pattern's at the same offset.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

inline Rgb rootPattern(int x, int y)
{
    return {uint8_t(x & 0xff), uint8_t(y & 0xff), uint8_t(((x >> 8) << 4) | (y >> 8))};
}

inline Rgb windowPattern(int x, int y)
{
    return {uint8_t(0xff - (x & 0xff)), uint8_t(y & 0xff), uint8_t(0x80 | ((x >> 8) << 3) | (y >> 8))};
}

// Both expect the common 24-bit TrueColor root (xRGB words), which Xvfb gives
// at depth 24; false when the display is laid out otherwise.
bool showRootPattern(const orvel::X11Connection &conn);
// A window of the given size whose background is windowPattern; mapped when
// asked. Returns XCB_NONE on failure.
xcb_window_t createPatternWindow(const orvel::X11Connection &conn, int x, int y, int width, int height,
                                 int borderWidth, bool map);
