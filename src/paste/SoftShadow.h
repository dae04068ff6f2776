// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPainterPath>
#include <QSize>

namespace orvel {

// The shadow a shape casts on what lies beneath it: the shape in black,
// blurred by about `blur` pixels, on a transparent canvas of `size`. Sizes
// are in device-independent pixels; the picture has `ratio` device pixels to
// each, so it stays smooth on a dense screen.
QImage softShadow(const QSize &size, const QPainterPath &shape, double blur, double ratio);

} // namespace orvel
