// SPDX-License-Identifier: MIT
#include "DecodedPng.h"

#include <spng.h>

#include <cstdio>
#include <memory>

namespace {

struct SpngFree {
    void operator()(spng_ctx *ctx) const { spng_ctx_free(ctx); }
};
// unique_ptr skips its deleter for null, so a failed fopen() never reaches fclose().
struct FileClose {
    void operator()(FILE *f) const { std::fclose(f); }
};

} // namespace

std::optional<DecodedPng> DecodedPng::read(const QString &path)
{
    std::unique_ptr<FILE, FileClose> file(std::fopen(path.toLocal8Bit().constData(), "rb"));
    // Declared after the file, so it is freed first, while the file it reads from is still open.
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!file || !ctx || spng_set_png_file(ctx.get(), file.get()) != 0)
        return std::nullopt;
    spng_ihdr ihdr{};
    std::size_t size = 0;
    // The size is for 8-bit RGB whatever the file's own format: a 4x2 picture takes 4 * 2 * 3 = 24
    // bytes.
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0 || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size) != 0)
        return std::nullopt;
    DecodedPng png;
    png.width = int(ihdr.width);
    png.height = int(ihdr.height);
    png.rgb.resize(size);
    if (spng_decode_image(ctx.get(), png.rgb.data(), size, SPNG_FMT_RGB8, 0) != 0)
        return std::nullopt;
    return png;
}
