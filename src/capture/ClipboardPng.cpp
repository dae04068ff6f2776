#include "ClipboardPng.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <memory>
#include <vector>
#include <zlib.h>

namespace orvel {

namespace {

struct TjDestroy {
    void operator()(void *h) const { tjDestroy(h); }
};
struct SpngFree {
    void operator()(spng_ctx *c) const { spng_ctx_free(c); }
};
struct Free {
    void operator()(void *p) const { std::free(p); }
};

} // namespace

QByteArray pngFromJpeg(const QByteArray &jpeg)
{
    std::unique_ptr<void, TjDestroy> tj(tjInitDecompress());
    if (!tj || jpeg.isEmpty())
        return {};
    auto *data = reinterpret_cast<const unsigned char *>(jpeg.constData());
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                            &colorspace) != 0 ||
        width <= 0 || height <= 0)
        return {};
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    // The accurate inverse DCT and upsampling, as any other decoder of the file would show it.
    if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(jpeg.size()), rgb.data(), width, 0, height, TJPF_RGB,
                      TJFLAG_ACCURATEDCT) != 0)
        return {};

    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return {};
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    // The reader is waiting and the pixels, decoded from a JPEG, hold little
    // that matching finds: run-length matching alone on unfiltered rows makes
    // the file a third smaller than stored blocks at a fraction of level 1's
    // time (bench/clipboard-bench.sh).
    int err = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (!err)
        err = spng_set_ihdr(ctx.get(), &ihdr);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
    if (!err)
        err = spng_encode_image(ctx.get(), rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err)
        return {};
    std::size_t length = 0;
    std::unique_ptr<void, Free> png(spng_get_png_buffer(ctx.get(), &length, &err));
    if (!png || err)
        return {};
    return QByteArray(static_cast<const char *>(png.get()), qsizetype(length));
}

} // namespace orvel
