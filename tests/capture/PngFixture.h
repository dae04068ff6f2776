// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Writes a PNG of the given size: a smooth gradient with a few hard edges, so
// scaling and encoding have real work to do.
inline bool writePngFixture(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uchar(x * 255 / std::max(1, width - 1));
            row[3 * x + 1] = uchar(y * 255 / std::max(1, height - 1));
            row[3 * x + 2] = ((x / 16 + y / 16) % 2) ? 200 : 40;
        }
    }
    return image.save(path, "PNG");
}
