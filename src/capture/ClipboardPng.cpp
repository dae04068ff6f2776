// SPDX-License-Identifier: MIT
#include "ClipboardPng.h"

#include <spng.h>
#include <zlib.h>

#include <sys/mman.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvel {

namespace {

struct SpngFree {
    void operator()(spng_ctx *c) const { spng_ctx_free(c); }
};

// The codec reports a broken file by calling this, which must not return.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1); }
void onJpegWarning(j_common_ptr, int) {}

// Touching a fresh page costs more here than coding what goes on it: the
// kernel maps the whole buffer in one call instead (where it can).
void prefault(char *data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

int appendTo(spng_ctx *, void *user, void *data, std::size_t length)
{
    static_cast<QByteArray *>(user)->append(static_cast<const char *>(data), qsizetype(length));
    return 0;
}

// Row by row from the decoder to the encoder: no whole picture in memory,
// whose first touch of every page costs more than the coding itself.
bool convert(const QByteArray &jpeg, QByteArray &png, jpeg_decompress_struct &info,
             std::unique_ptr<spng_ctx, SpngFree> &ctx, std::vector<unsigned char> &rows)
{
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()), static_cast<unsigned long>(jpeg.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
        return false;
    // The accurate inverse DCT and smooth upsampling: the pixels any other
    // decoder of the stored file shows.
    info.out_color_space = JCS_RGB;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    const std::size_t width = info.output_width, height = info.output_height, rowBytes = width * 3;
    if (width == 0 || height == 0 || info.output_components != 3)
        return false;
    png.reserve(qsizetype(rowBytes * height * 3 / 4)); // about what run-length matching leaves
    prefault(png.data(), std::size_t(png.capacity()));

    ctx.reset(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        return false;
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    // The reader is waiting and pixels decoded from a JPEG hold little that
    // matching finds: run-length matching on unfiltered rows makes the file
    // a third smaller than stored blocks at a fraction of level 1's time
    // (bench/clipboard-bench.sh).
    int err = spng_set_png_stream(ctx.get(), appendTo, &png);
    if (!err)
        err = spng_set_ihdr(ctx.get(), &ihdr);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_STRATEGY, Z_RLE);
    if (!err)
        err = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (err)
        return false;

    constexpr std::size_t strip = 16;
    rows.resize(rowBytes * strip);
    JSAMPROW pointers[strip];
    for (std::size_t i = 0; i < strip; ++i)
        pointers[i] = rows.data() + i * rowBytes;
    while (info.output_scanline < info.output_height) {
        const JDIMENSION read = jpeg_read_scanlines(&info, pointers, JDIMENSION(strip));
        if (read == 0)
            return false;
        for (JDIMENSION i = 0; i < read; ++i) {
            err = spng_encode_row(ctx.get(), pointers[i], rowBytes);
            if (err && err != SPNG_EOI)
                return false;
        }
    }
    jpeg_finish_decompress(&info);
    return err == SPNG_EOI;
}

} // namespace

QByteArray pngFromJpeg(const QByteArray &jpeg)
{
    if (jpeg.isEmpty())
        return {};
    // Everything the conversion owns exists before the jump point, so a jump
    // back from the decoder leaves nothing behind.
    QByteArray png;
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    std::unique_ptr<spng_ctx, SpngFree> ctx;
    std::vector<unsigned char> rows;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegWarning;
    volatile bool ok = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_decompress(&info);
        ok = convert(jpeg, png, info, ctx, rows);
    }
    jpeg_destroy_decompress(&info);
    return ok ? png : QByteArray();
}

} // namespace orvel
