// SPDX-License-Identifier: MIT
#include "JpegCompressor.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <jpeglib.h>
#include <jerror.h>

#include <exception>
#include <new>
#include <vector>

namespace orvel {

namespace {

// The codec reports a failure by calling this, which must not return.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void onJpegError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors *>(info->err)->jump, 1); }
void onJpegWarning(j_common_ptr, int) {}

// The file grows in a vector the caller owns, so a failure half way leaves
// nothing to free by hand.
struct VectorDestination {
    jpeg_destination_mgr manager; // first: the codec sees only this part
    std::vector<unsigned char> *bytes;
};

VectorDestination &destinationOf(j_compress_ptr info)
{
    return *reinterpret_cast<VectorDestination *>(info->dest);
}

void startBytes(j_compress_ptr info)
{
    VectorDestination &d = destinationOf(info);
    d.manager.next_output_byte = d.bytes->data();
    d.manager.free_in_buffer = d.bytes->size();
}

boolean growBytes(j_compress_ptr info)
{
    VectorDestination &d = destinationOf(info);
    const std::size_t used = d.bytes->size();
    // An exception must not cross the codec's frames, nor a jump leave a catch block.
    bool grown = true;
    try {
        d.bytes->resize(used * 2);
    } catch (const std::exception &) {
        grown = false;
    }
    if (!grown)
        ERREXIT(info, JERR_OUT_OF_MEMORY);
    d.manager.next_output_byte = d.bytes->data() + used;
    d.manager.free_in_buffer = d.bytes->size() - used;
    return TRUE;
}

void endBytes(j_compress_ptr info)
{
    VectorDestination &d = destinationOf(info);
    d.bytes->resize(d.bytes->size() - d.manager.free_in_buffer);
}

// The settings libjpeg-turbo's TurboJPEG interface (tjCompress2 with 4:2:0
// and no flags) has always used for captures, so the coefficients and thus
// the pixels stay what they were; only the Huffman coding is chosen here,
// which that interface does not offer.
void configure(jpeg_compress_struct &info, int width, int height, int qualityPercent, JpegCoding coding)
{
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualityPercent, TRUE);
    info.dct_method = qualityPercent >= 96 ? JDCT_ISLOW : JDCT_FASTEST;
    jpeg_set_colorspace(&info, JCS_YCbCr);
    if (coding == JpegCoding::Progressive)
        jpeg_simple_progression(&info); // fits the tables itself
    else
        info.optimize_coding = coding == JpegCoding::OptimizedTables ? TRUE : FALSE;
    info.comp_info[0].h_samp_factor = 2;
    info.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
}

} // namespace

std::optional<std::vector<unsigned char>> JpegCompressor::compress(const std::uint8_t *rgb, int width, int height,
                                                                   int qualityPercent, JpegCoding coding)
{
    if (!rgb || width <= 0 || height <= 0)
        return std::nullopt;
    // Everything the compression owns exists before the jump point, so a jump
    // back from the codec leaves nothing behind.
    const std::size_t rowBytes = std::size_t(width) * 3;
    std::vector<JSAMPROW> rows;
    std::vector<unsigned char> bytes;
    try {
        rows.resize(std::size_t(height));
        // A screen's JPEG is rarely past a tenth of its pixels' bytes; more doubles.
        bytes.resize(rowBytes * std::size_t(height) / 10 + 4096);
    } catch (const std::bad_alloc &) {
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y)
        rows[std::size_t(y)] = const_cast<JSAMPROW>(rgb + std::size_t(y) * rowBytes);
    VectorDestination destination{};
    destination.bytes = &bytes;
    destination.manager.init_destination = startBytes;
    destination.manager.empty_output_buffer = growBytes;
    destination.manager.term_destination = endBytes;
    jpeg_compress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegWarning;
    volatile bool ok = false;
    if (setjmp(errors.jump) == 0) {
        jpeg_create_compress(&info);
        info.dest = &destination.manager;
        configure(info, width, height, qualityPercent, coding);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height)
            jpeg_write_scanlines(&info, rows.data() + info.next_scanline, info.image_height - info.next_scanline);
        jpeg_finish_compress(&info);
        ok = true;
    }
    jpeg_destroy_compress(&info);
    if (!ok)
        return std::nullopt;
    return bytes;
}

} // namespace orvel
