// SPDX-License-Identifier: MIT
// Mean structural similarity of two pictures of the same size, on luma, with
// the usual 11x11 Gaussian window (sigma 1.5), K1 = 0.01, K2 = 0.03.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Scores how alike two pictures look and prints the mean over all pixels, 1.0000 for identical
// ones. luma() turns each picture into one brightness value per pixel; blur() then gives the
// weighted local mean around each pixel. main() blurs the two lumas, their squares and their
// product, and from these five maps derives the local means, variances and covariance that the
// score needs.
std::vector<double> luma(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<double> y(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int r = 0; r < rgb.height(); ++r) {
        const uchar *p = rgb.constScanLine(r);
        for (int c = 0; c < rgb.width(); ++c)
            y[std::size_t(r) * std::size_t(rgb.width()) + std::size_t(c)] =
                0.299 * p[3 * c] + 0.587 * p[3 * c + 1] + 0.114 * p[3 * c + 2];
    }
    return y;
}

// Separable Gaussian blur, edges clamped.
std::vector<double> blur(const std::vector<double> &in, int w, int h)
{
    // A radius of 5 gives the 11 weights.
    constexpr int radius = 5;
    double k[2 * radius + 1];
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += k[i + radius] = std::exp(-(i * i) / (2 * 1.5 * 1.5));
    // Scaled to add up to 1, so a flat area keeps its value.
    for (double &v : k)
        v /= sum;
    std::vector<double> tmp(in.size()), out(in.size());
    // Across first, then down: 22 multiplications per pixel instead of 121. At x = 0, the five
    // samples to the left all read column 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -radius; i <= radius; ++i)
                s += k[i + radius] * in[std::size_t(y) * w + std::size_t(std::clamp(x + i, 0, w - 1))];
            tmp[std::size_t(y) * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -radius; i <= radius; ++i)
                s += k[i + radius] * tmp[std::size_t(std::clamp(y + i, 0, h - 1)) * w + x];
            out[std::size_t(y) * w + x] = s;
        }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvel-ssim a b\n");
        return 2;
    }
    const QImage a(QString::fromLocal8Bit(argv[1])), b(QString::fromLocal8Bit(argv[2]));
    // Pixels are compared by index, so both pictures must have the same width and height.
    if (a.isNull() || b.isNull() || a.size() != b.size()) {
        std::fprintf(stderr, "orvel-ssim: unreadable pictures or different sizes\n");
        return 1;
    }
    const int w = a.width(), h = a.height();
    const std::vector<double> x = luma(a), y = luma(b);
    std::vector<double> xx(x.size()), yy(x.size()), xy(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
        xx[i] = x[i] * x[i];
        yy[i] = y[i] * y[i];
        xy[i] = x[i] * y[i];
    }
    const auto mx = blur(x, w, h), my = blur(y, w, h), sxx = blur(xx, w, h), syy = blur(yy, w, h),
               sxy = blur(xy, w, h);
    const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
    double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Variance is the mean of the squares minus the square of the mean: 10 and 20 weighted
        // equally give 250 - 225 = 25.
        const double vx = sxx[i] - mx[i] * mx[i], vy = syy[i] - my[i] * my[i], cov = sxy[i] - mx[i] * my[i];
        // c1 and c2 keep the divisor above zero: where both pictures are flat black, the ratio is
        // c1 * c2 over itself, 1.
        total += ((2 * mx[i] * my[i] + c1) * (2 * cov + c2)) /
                 ((mx[i] * mx[i] + my[i] * my[i] + c1) * (vx + vy + c2));
    }
    std::printf("%.4f\n", total / double(x.size()));
    return 0;
}
