// SPDX-License-Identifier: MIT
// Encodes one raw PNG the way a capture does and reports the time of each
// encode and the peak memory of the process; then compresses the picture at
// the capture's size with each Huffman coding, in alternating rounds, and
// reports their times, their sizes and whether their pixels are identical.
#include "capture/CaptureEncoder.h"
#include "capture/CaptureError.h"
#include "capture/JpegCompressor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <vector>

namespace {

// Measures what encoding a capture costs, in two stages. main() first runs the whole capture
// encode repeatedly, timing each run, and reads the process's peak memory. compareCodings() then
// takes the same picture through scaledRgb(), compresses it with each coding in turn, and uses
// decodedPixels() to hold the results against the standard-table JPEG. The stages must keep this
// order, because the peak figure is a high-water mark that the second stage could raise.
struct TjDestroy {
    void operator()(void *h) const { tjDestroy(h); }
};

// Gives tightly packed RGB, so that two results can be compared byte for byte. TurboJPEG calls
// return 0 on success, so a non-zero result at either step ends in nullopt.
std::optional<std::vector<unsigned char>> decodedPixels(const std::vector<unsigned char> &jpeg)
{
    std::unique_ptr<void, TjDestroy> tj(tjInitDecompress());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (!tj || tjDecompressHeader3(tj.get(), jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colorspace))
        return std::nullopt;
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    // A pitch of 0 means rows of width * 3 bytes with no padding, which is how rgb was sized.
    if (tjDecompress2(tj.get(), jpeg.data(), jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB, 0))
        return std::nullopt;
    return rgb;
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the two middle
// values: 4, 1, 3, 2 gives 2.5. The list must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The picture at the size the capture encodes, as contiguous RGB rows. Qt's
// smooth scaling stands in for the encoder's area average: the JPEG's cost
// depends on the size and the kind of content, not on the exact filter.
std::vector<unsigned char> scaledRgb(const QString &raw, int maxSide, int &width, int &height)
{
    QImage image(raw);
    if (image.isNull())
        return {};
    // Only shrinks: with maxSide 1800, a 3600x2400 picture becomes 1800x1200, while a 1000x800 one
    // keeps its size.
    if (std::max(image.width(), image.height()) > maxSide)
        image = image.scaled(maxSide, maxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGB888);
    width = image.width();
    height = image.height();
    const std::size_t rowBytes = std::size_t(width) * 3;
    std::vector<unsigned char> rgb(rowBytes * height);
    // QImage pads each line to a multiple of four bytes, so the rows are copied one by one: at
    // width 5, 15 of 16 bytes are pixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgb.data() + rowBytes * y, image.constScanLine(y), rowBytes);
    return rgb;
}

// Returns the exit code for main(). rounds must be at least 1, or there would be no times to take
// a median of and no JPEG to decode.
int compareCodings(const QString &raw, int maxSide, double quality, int rounds)
{
    int width = 0, height = 0;
    const std::vector<unsigned char> rgb = scaledRgb(raw, maxSide, width, height);
    if (rgb.empty()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(raw));
        return 1;
    }
    struct Coding {
        orvel::JpegCoding coding;
        const char *name;
        std::vector<double> ms;
        std::size_t bytes = 0;
        std::vector<unsigned char> last;
    };
    // The standard tables must stay first: entry 0 is the reference for both the size ratio and
    // the pixel comparison.
    Coding codings[] = {{orvel::JpegCoding::StandardTables, "standard tables", {}, 0, {}},
                        {orvel::JpegCoding::OptimizedTables, "optimised tables", {}, 0, {}},
                        {orvel::JpegCoding::Progressive, "progressive", {}, 0, {}}};
    const int percent = orvel::jpegQualityPercent(quality);
    for (int i = 0; i < rounds; ++i) {
        for (Coding &c : codings) {
            QElapsedTimer t;
            t.start();
            auto jpeg = orvel::JpegCompressor::compress(rgb.data(), width, height, percent, c.coding);
            // The clock is read before the result is checked and moved, so only the compression is
            // counted.
            c.ms.push_back(double(t.nsecsElapsed()) / 1e6);
            if (!jpeg) {
                std::fprintf(stderr, "%s: the codec failed\n", c.name);
                return 1;
            }
            c.bytes = jpeg->size();
            c.last = std::move(*jpeg);
        }
    }
    const auto reference = decodedPixels(codings[0].last);
    if (!reference) {
        std::fprintf(stderr, "cannot decode the standard-table JPEG\n");
        return 1;
    }
    std::printf("codings at %dx%d, quality %d, %d rounds (alternating), medians\n", width, height, percent, rounds);
    for (const Coding &c : codings) {
        // The codings differ in how they store the coefficients, not in the coefficients, so equal
        // pixels are expected. A JPEG that fails to decode also shows as DIFFERENT.
        const auto pixels = decodedPixels(c.last);
        std::printf("  %-17s %7.1f ms %9zu bytes  %.4fx  pixels %s\n", c.name, median(c.ms), c.bytes,
                    double(c.bytes) / double(codings[0].bytes),
                    pixels && *pixels == *reference ? "identical" : "DIFFERENT");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvel-encode-bench raw.png out-folder [repeats] [maxSide] [quality]\n");
        return 2;
    }
    const QString raw = QString::fromLocal8Bit(argv[1]);
    const orvel::EncodeSettings settings{argc > 4 ? std::atoi(argv[4]) : 1800, argc > 5 ? std::atof(argv[5]) : 0.72,
                                         QString::fromLocal8Bit(argv[2])};
    // Also sets the number of rounds in compareCodings(). Text that is not a number reads as 0 and
    // is raised to 1.
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    try {
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer t;
            t.start();
            const orvel::CaptureResult r = orvel::encodeCapture(raw, settings);
            std::printf("encode_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
            std::printf("file %s %dx%d %lld\n", qPrintable(r.fileURL.toLocalFile()), r.width, r.height,
                        static_cast<long long>(r.bytes));
            // Removes each output but the last: with 3 repeats, the files of runs 0 and 1 go and
            // that of run 2 stays in the folder.
            if (i + 1 < repeats)
                QFile::remove(r.fileURL.toLocalFile());
        }
    } catch (const orvel::CaptureError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // Measured before the codings' buffers exist: this is the capture's figure.
    rusage usage{};
    // On Linux ru_maxrss is in KiB and never falls, so it covers the largest of all the repeats.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_kib %ld\n", usage.ru_maxrss);
    return compareCodings(raw, settings.maxSide, settings.quality, repeats);
}
