// SPDX-License-Identifier: MIT
// The capture tool's PNG write on a real screen: the cost of the two
// checksums with zlib's and with libdeflate's routines, and the whole write
// with the tool's writer against libspng at level 0, the general-purpose way
// to write the same stored PNG. Rounds alternate, so drift hits all alike.
#include "PngWriter.h"

#include <libdeflate.h>
#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Compares ways of checksumming and writing a PNG that is stored without compression.
// readPicture() decodes the input once into packed RGB, and every timed step then works from that
// same memory. main() first makes sure that zlib and libdeflate give equal sums, then in each
// round times sumRows() with both libraries, the tool's writer and writeWithSpng(). Only medians
// are printed, and a failed write ends the run without figures.
struct SpngFree {
    void operator()(spng_ctx *c) const { spng_ctx_free(c); }
};
struct FileClose {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Rows are packed with no padding: at width 4, row 2 starts at byte 24. Pointers from row() hold
// only until rgb is resized.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t *row(int y) const { return rgb.data() + std::size_t(y) * std::size_t(width) * 3; }
};

// On failure, out may already hold the size and part of the pixels, so use it only after true.
bool readPicture(const char *path, Picture &out)
{
    // Declared before ctx so that it is destroyed after it: the context still refers to the file
    // while it lives.
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path, "rb"));
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    spng_ihdr ihdr{};
    std::size_t size = 0;
    // The calls return 0 on success, and the chain stops at the first failure. The null checks
    // must come first, and the header must be read before the decoded size is asked for.
    if (!file || !ctx || spng_set_png_file(ctx.get(), file.get()) || spng_get_ihdr(ctx.get(), &ihdr)
        || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size))
        return false;
    out.width = int(ihdr.width);
    out.height = int(ihdr.height);
    out.rgb.resize(size);
    return spng_decode_image(ctx.get(), out.rgb.data(), size, SPNG_FMT_RGB8, 0) == 0;
}

// What a stored PNG sums: adler32 over every filtered row, crc32 over the
// same bytes again inside the IDAT chunks (their few header bytes aside).
template <class Crc, class Adler>
uint64_t sumRows(const Picture &p, Crc crc32Of, Adler adler32Of)
{
    // PNG puts a filter type byte before each row, and 0 means unfiltered. A row 4 pixels wide
    // thus sums 13 bytes.
    static constexpr uint8_t filter = 0;
    const std::size_t rowBytes = std::size_t(p.width) * 3;
    // These are the starting values the two checksums define: 0 for CRC-32 and 1 for Adler-32.
    uint32_t crc = 0, adler = 1;
    for (int y = 0; y < p.height; ++y) {
        crc = crc32Of(crc, &filter, 1);
        crc = crc32Of(crc, p.row(y), rowBytes);
        adler = adler32Of(adler, &filter, 1);
        adler = adler32Of(adler, p.row(y), rowBytes);
    }
    // Packing both sums into one value lets a single comparison check the two of them.
    return (uint64_t(crc) << 32) | adler;
}

bool writeWithSpng(const std::string &path, const Picture &p)
{
    std::unique_ptr<std::FILE, FileClose> file(std::fopen(path.c_str(), "wb"));
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!file || !ctx)
        return false;
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(p.width);
    ihdr.height = uint32_t(p.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    // Each step runs only while err is 0, so the first error is kept and later calls are skipped.
    int err = spng_set_png_file(ctx.get(), file.get());
    err = err ? err : spng_set_ihdr(ctx.get(), &ihdr);
    err = err ? err : spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 0);
    // Without filtering, each row goes out with filter type 0, as sumRows() assumes.
    err = err ? err : spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    // Finalizing also writes the closing chunk. The file is closed on return, so flushing its
    // buffer falls inside the time msOf() takes.
    err = err ? err : spng_encode_image(ctx.get(), p.rgb.data(), p.rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    return err == 0;
}

double msOf(const std::function<void()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Needs at least one value, which main() ensures by running one round or more.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: orvel-png-write-bench screen.png out-folder [rounds]\n");
        return 2;
    }
    Picture picture;
    if (!readPicture(argv[1], picture)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string folder = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;

    // The four wrappers share one signature so that sumRows() can take either library. The _z
    // variants accept a size_t length, as libdeflate does.
    const auto zlibCrc = [](uint32_t c, const uint8_t *p, std::size_t n) { return uint32_t(crc32_z(c, p, n)); };
    const auto zlibAdler = [](uint32_t a, const uint8_t *p, std::size_t n) { return uint32_t(adler32_z(a, p, n)); };
    const auto fastCrc = [](uint32_t c, const uint8_t *p, std::size_t n) { return libdeflate_crc32(c, p, n); };
    const auto fastAdler = [](uint32_t a, const uint8_t *p, std::size_t n) { return libdeflate_adler32(a, p, n); };
    if (sumRows(picture, zlibCrc, zlibAdler) != sumRows(picture, fastCrc, fastAdler)) {
        std::fprintf(stderr, "the two libraries disagree\n");
        return 1;
    }

    const auto rows = [&picture](int y) { return picture.row(y); };
    const std::string oursPath = folder + "/orvel-png-write-bench-ours.png";
    const std::string spngPath = folder + "/orvel-png-write-bench-spng.png";
    std::vector<double> zlibMs, fastMs, oursMs, spngMs;
    bool ok = true;
    // Writes to a volatile must happen, so the compiler cannot drop the checksum work as unused.
    volatile uint64_t sink = 0;
    for (int i = 0; i < rounds && ok; ++i) {
        zlibMs.push_back(msOf([&] { sink = sumRows(picture, zlibCrc, zlibAdler); }));
        fastMs.push_back(msOf([&] { sink = sumRows(picture, fastCrc, fastAdler); }));
        std::string why;
        oursMs.push_back(msOf([&] { ok = orvel::PngWriter::write(oursPath, picture.width, picture.height, rows, why); }));
        if (!ok)
            std::fprintf(stderr, "%s\n", why.c_str());
        // Testing ok first keeps a failure of the tool's writer from being overwritten by a
        // success here.
        spngMs.push_back(msOf([&] { ok = ok && writeWithSpng(spngPath, picture); }));
        // Deleted outside the timed calls, so each round creates its files anew and the removal is
        // not counted.
        std::remove(oursPath.c_str());
        std::remove(spngPath.c_str());
    }
    if (!ok)
        return 1;
    std::printf("picture                        %dx%d, %d rounds (alternating), medians\n", picture.width,
                picture.height, rounds);
    std::printf("checksums zlib %s (crc32+adler32) %.2f ms\n", zlibVersion(), median(zlibMs));
    // Below 1 means libdeflate is faster: 2 ms against 8 ms prints 0.250x.
    std::printf("checksums libdeflate           %.2f ms   (%.3fx)\n", median(fastMs), median(fastMs) / median(zlibMs));
    std::printf("PNG write, libspng level 0     %.2f ms\n", median(spngMs));
    std::printf("PNG write, the tool's writer   %.2f ms   (%.3fx)\n", median(oursMs), median(oursMs) / median(spngMs));
    return 0;
}
