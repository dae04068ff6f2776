// SPDX-License-Identifier: MIT
#pragma once

#include "ScreenPattern.h"

#include <QString>

#include <optional>
#include <vector>

// A PNG file read back to 8-bit RGB with libspng, which refuses a wrong
// chunk CRC or Adler-32 of the image data: a read vouches for both.
struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Rgb at(int x, int y) const
    {
        const uint8_t *p = &rgb[(std::size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    static std::optional<DecodedPng> read(const QString &path);
};

// Empty when every pixel of `png` equals pattern(originX + x, originY + y);
// otherwise where and how the first one differs.
template <class Pattern>
QString firstMismatch(const DecodedPng &png, int originX, int originY, Pattern pattern)
{
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const Rgb want = pattern(originX + x, originY + y);
            const Rgb got = png.at(x, y);
            if (!(got == want))
                return QStringLiteral("pixel (%1,%2): got %3,%4,%5, want %6,%7,%8")
                    .arg(x).arg(y).arg(got.r).arg(got.g).arg(got.b).arg(want.r).arg(want.g).arg(want.b);
        }
    }
    return {};
}
