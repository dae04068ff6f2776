// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

// A picture with what screens hold: a smooth gradient, sensor-like noise,
// dense text-like strokes and flat blocks with hard edges. Integer
// arithmetic only, so it is the same on every machine.
inline QImage detailedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int r = x * 255 / std::max(1, width - 1);
            int g = y * 255 / std::max(1, height - 1);
            int b = 128;
            if (x < width / 2) { // photo-like
                const int n = int(next() % 33) - 16;
                r += n;
                g += n / 2;
                b -= n;
            } else if (y % 12 < 9 && (((x / 2) * 2654435761u ^ (y / 3) * 40503u) >> 13) % 5 == 0) { // text
                r = g = b = 24;
            }
            if (x % 97 < 20 && y % 53 < 15) { // flat blocks
                r = 230;
                g = 40;
                b = 90;
            }
            row[3 * x] = uchar(std::clamp(r, 0, 255));
            row[3 * x + 1] = uchar(std::clamp(g, 0, 255));
            row[3 * x + 2] = uchar(std::clamp(b, 0, 255));
        }
    }
    return image;
}
