// SPDX-License-Identifier: MIT
// What the picture mode's PNG costs: the time to make it when a reader asks
// (from the stored JPEG), and the time until the clipboard is owned with and
// without the PNG on offer, in alternating rounds on the display in DISPLAY.
// Usage: orvel-clipboard-bench capture.jpg [rounds]
#include "capture/ClipboardPng.h"
#include "platform/Platform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double msSince(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvel-clipboard-bench capture.jpg [rounds]\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray jpeg = file.readAll();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    orvel::Clipboard &clipboard = orvel::platform().clipboard();

    std::vector<double> png, jpegOnly, withPng;
    qsizetype pngBytes = 0;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        pngBytes = orvel::pngFromJpeg(jpeg).size();
        png.push_back(msSince(t));

        t.restart();
        clipboard.setFormats({{QStringLiteral("image/jpeg"), jpeg, {}, false}});
        jpegOnly.push_back(msSince(t));

        t.restart();
        clipboard.setFormats({{QStringLiteral("image/jpeg"), jpeg, {}, false},
                              {QStringLiteral("image/png"), {}, [jpeg] { return orvel::pngFromJpeg(jpeg); }, true}});
        withPng.push_back(msSince(t));
    }
    std::printf("rounds                          %d (alternating)\n", rounds);
    std::printf("PNG on request (median)         %.1f ms for %lld bytes   (target <= 60)\n", median(png),
                static_cast<long long>(pngBytes));
    std::printf("clipboard owned, JPEG only      %.2f ms\n", median(jpegOnly));
    std::printf("clipboard owned, JPEG + PNG     %.2f ms   (growth %.2f ms; target <= 5)\n", median(withPng),
                median(withPng) - median(jpegOnly));
    return 0;
}
