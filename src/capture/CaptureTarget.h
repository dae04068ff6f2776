// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>

#include <cstdint>
#include <variant>

namespace orvel {

// What to capture: one window by its X id, a rectangle of the top-left space,
// or the whole screen under the pointer at the moment the capture starts.
struct CaptureTarget {
    struct Window {
        std::uint32_t id;
    };
    struct Rect {
        QRectF rect;
    };
    struct FullScreen {};

    std::variant<Window, Rect, FullScreen> value;

    static CaptureTarget window(std::uint32_t id) { return {Window{id}}; }
    static CaptureTarget rect(const QRectF &r) { return {Rect{r}}; }
    static CaptureTarget fullScreen() { return {FullScreen{}}; }
};

} // namespace orvel
