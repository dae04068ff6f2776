// SPDX-License-Identifier: MIT
// Times the area scaler alone on a decoded picture (the reference screen by
// default) against the float scaler it replaced, and reports how far their
// pixels differ. Rows are fed one at a time, as the encoder feeds them.
#include "FloatAreaScaler.h"
#include "capture/AreaScaler.h"

#include <spng.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <time.h>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
struct SpngFree {
    void operator()(spng_ctx *c) const { spng_ctx_free(c); }
};

bool decode(const char *path, int &w, int &h, std::vector<std::uint8_t> &rgb)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!file || !ctx || spng_set_png_file(ctx.get(), file.get()) != 0)
        return false;
    spng_ihdr ihdr{};
    std::size_t size = 0;
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0 || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size) != 0)
        return false;
    rgb.resize(size);
    w = int(ihdr.width);
    h = int(ihdr.height);
    return spng_decode_image(ctx.get(), rgb.data(), size, SPNG_FMT_RGB8, 0) == 0;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times {
    std::vector<double> wall, cpu;
};

// Wall time is what the user waits; thread CPU time shows the same work with
// less of the noise other processes on a shared machine add.
template <typename Scaler>
void timeOnce(const std::vector<std::uint8_t> &rgb, int w, int h, int dw, int dh, std::vector<std::uint8_t> &out,
              Times &times)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuMs();
    Scaler s(w, h, dw, dh);
    const std::size_t rowBytes = std::size_t(w) * 3;
    for (int y = 0; y < h; ++y)
        s.addRow(rgb.data() + std::size_t(y) * rowBytes);
    const double cpuEnd = threadCpuMs();
    const auto end = std::chrono::steady_clock::now();
    out.assign(s.pixels(), s.pixels() + std::size_t(dw) * std::size_t(dh) * 3);
    times.wall.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    times.cpu.push_back(cpuEnd - cpuStart);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvel-scaler-bench screen.png [runs] [maxSide]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const int maxSide = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1800;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    if (!decode(argv[1], w, h, rgb)) {
        std::fprintf(stderr, "cannot decode %s\n", argv[1]);
        return 1;
    }
    // The encoder's rounding of the proportions.
    int dw = maxSide, dh = maxSide;
    if (w >= h)
        dh = std::max(1, int(double(h) * maxSide / w + 0.5));
    else
        dw = std::max(1, int(double(w) * maxSide / h + 0.5));
    dw = std::min(dw, w);
    dh = std::min(dh, h);

    std::vector<std::uint8_t> fixedOut, floatOut;
    // Warm caches and page tables once, then alternate so load changes hit both alike.
    Times fixedMs, floatMs, warm;
    timeOnce<orvel::AreaScaler>(rgb, w, h, dw, dh, fixedOut, warm);
    timeOnce<orvel::FloatAreaScaler>(rgb, w, h, dw, dh, floatOut, warm);
    for (int i = 0; i < runs; ++i) {
        timeOnce<orvel::FloatAreaScaler>(rgb, w, h, dw, dh, floatOut, floatMs);
        timeOnce<orvel::AreaScaler>(rgb, w, h, dw, dh, fixedOut, fixedMs);
    }
    int maxDiff = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < fixedOut.size(); ++i) {
        const int d = std::abs(int(fixedOut[i]) - int(floatOut[i]));
        maxDiff = std::max(maxDiff, d);
        differing += d != 0;
    }
    std::printf("scale %dx%d -> %dx%d, %d runs\n", w, h, dw, dh, runs);
    std::printf("scaler_ms %.2f (cpu %.2f)\n", median(fixedMs.wall), median(fixedMs.cpu));
    std::printf("float_scaler_ms %.2f (cpu %.2f)\n", median(floatMs.wall), median(floatMs.cpu));
    std::printf("max_diff_vs_float %d (%zu of %zu samples differ)\n", maxDiff, differing, fixedOut.size());
    return 0;
}
