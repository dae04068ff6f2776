// SPDX-License-Identifier: MIT
#include "SoftShadow.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvel {

namespace {

// One box blur of `radius` along rows (step 1) or columns (step = the row
// stride) of an 8-bit coverage map, edges treated as empty.
void boxBlur(uchar *bits, int lines, int length, qsizetype lineStride, qsizetype step, int radius)
{
    std::vector<int> line(static_cast<size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uchar *start = bits + l * lineStride;
        for (int i = 0; i < length; ++i)
            line[size_t(i)] = start[i * step];
        int sum = 0;
        for (int i = 0; i < std::min(radius, length); ++i)
            sum += line[size_t(i)];
        for (int i = 0; i < length; ++i) {
            if (i + radius < length)
                sum += line[size_t(i + radius)];
            if (i - radius - 1 >= 0)
                sum -= line[size_t(i - radius - 1)];
            start[i * step] = uchar(sum / window);
        }
    }
}

} // namespace

QImage softShadow(const QSize &size, const QPainterPath &shape, double blur, double ratio)
{
    const QSize device(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
    QImage coverage(device, QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.fillPath(shape, Qt::black);
    }
    // Three box passes come close to a Gaussian of that spread.
    const int radius = std::max(1, int(std::lround(blur * ratio / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(coverage.bits(), device.height(), device.width(), coverage.bytesPerLine(), 1, radius);
        boxBlur(coverage.bits(), device.width(), device.height(), 1, coverage.bytesPerLine(), radius);
    }
    QImage shadow = coverage.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(ratio);
    return shadow;
}

} // namespace orvel
