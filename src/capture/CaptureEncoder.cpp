// SPDX-License-Identifier: MIT
#include "CaptureEncoder.h"

#include "AreaScaler.h"
#include "CaptureError.h"
#include "CaptureStorage.h"
#include "JpegCompressor.h"
#include "core/Settings.h"
#include "core/UniqueFd.h"

#include <QFile>

#include <spng.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

namespace {

// The raw file read for the decoder in large pieces: it asks for a few
// kilobytes at a time, and through stdio's 4 KiB buffer a screen took
// thousands of reads, each a trip into the kernel.
class RawFileReader {
public:
    explicit RawFileReader(const QString &path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC)),
          buffer_(new std::uint8_t[bufferSize]) // left unset: every byte is read into before use
    {
    }
    bool ok() const { return bool(fd_); }

    static int read(spng_ctx *, void *user, void *destination, std::size_t length)
    {
        return static_cast<RawFileReader *>(user)->fill(static_cast<std::uint8_t *>(destination), length);
    }

private:
    int fill(std::uint8_t *out, std::size_t length)
    {
        while (length > 0) {
            if (next_ == end_) {
                const ssize_t n = ::read(fd_.get(), buffer_.get(), bufferSize);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return n == 0 ? SPNG_IO_EOF : SPNG_IO_ERROR;
                next_ = 0;
                end_ = std::size_t(n);
            }
            const std::size_t piece = std::min(length, end_ - next_);
            std::memcpy(out, buffer_.get() + next_, piece);
            next_ += piece;
            out += piece;
            length -= piece;
        }
        return 0;
    }

    // Large enough that a screen takes a few dozen reads, small enough to
    // stay in cache between the kernel's copy and the decoder's.
    static constexpr std::size_t bufferSize = std::size_t(256) << 10;
    UniqueFd fd_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};
struct SpngFree {
    void operator()(spng_ctx *c) const { spng_ctx_free(c); }
};

// An X screen is at most 32767 pixels on a side; 2^27 pixels holds four 8K
// monitors (400 MB of RGB), far past any real desktop.
constexpr std::uint32_t maxRawSide = 32767;
constexpr std::uint64_t maxRawPixels = std::uint64_t(1) << 27;

struct Decoded {
    int width = 0;
    int height = 0;
    PixelBuffer rgb;
};

Decoded decodeScaled(const QString &path, int maxSide, bool &resized)
{
    RawFileReader file(path);
    if (!file.ok())
        throw CaptureError::decodeFailed();
    // The raw file is our own tool's, written a moment ago on this machine:
    // its checksums would only cost time. Truncation is still caught.
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
    if (!ctx || spng_set_png_stream(ctx.get(), &RawFileReader::read, &file) != 0)
        throw CaptureError::decodeFailed();
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    // Bound what a damaged or hostile file can make us allocate.
    spng_set_image_limits(ctx.get(), 1u << 16, 1u << 16);
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);

    spng_ihdr ihdr{};
    if (spng_get_ihdr(ctx.get(), &ihdr) != 0)
        throw CaptureError::decodeFailed();
    // The header's size is only a claim until the pixels arrive, and some
    // paths allocate the whole picture first: nothing larger than a screen
    // can be is believed.
    if (ihdr.width > maxRawSide || ihdr.height > maxRawSide
        || std::uint64_t(ihdr.width) * ihdr.height > maxRawPixels)
        throw CaptureError::decodeFailed();
    const int w = int(ihdr.width), h = int(ihdr.height);
    const int longest = std::max(w, h);
    resized = maxSide < longest;

    int dw = w, dh = h;
    if (resized)
        scaledSize(w, h, maxSide, dw, dh);

    Decoded out;
    out.width = dw;
    out.height = dh;
    const std::size_t rowBytes = std::size_t(w) * 3;

    if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
        // Interlaced rows arrive pass by pass: decode whole, then scale.
        std::size_t size = 0;
        if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGB8, &size) != 0)
            throw CaptureError::decodeFailed();
        PixelBuffer full(size);
        if (spng_decode_image(ctx.get(), full.data(), size, SPNG_FMT_RGB8, 0) != 0)
            throw CaptureError::decodeFailed();
        if (!resized) {
            out.rgb = std::move(full);
            return out;
        }
        AreaScaler scaler(w, h, dw, dh);
        for (int y = 0; y < h; ++y)
            scaler.addRow(full.data() + std::size_t(y) * rowBytes);
        out.rgb = scaler.takePixels();
        return out;
    }

    if (spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGB8, SPNG_DECODE_PROGRESSIVE) != 0)
        throw CaptureError::decodeFailed();
    if (!resized) {
        out.rgb = PixelBuffer(rowBytes * std::size_t(h));
        for (int y = 0; y < h; ++y) {
            const int r = spng_decode_row(ctx.get(), out.rgb.data() + std::size_t(y) * rowBytes, rowBytes);
            if (r != 0 && !(r == SPNG_EOI && y == h - 1))
                throw CaptureError::decodeFailed();
        }
        return out;
    }
    AreaScaler scaler(w, h, dw, dh);
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < h; ++y) {
        const int r = spng_decode_row(ctx.get(), row.data(), rowBytes);
        if (r != 0 && !(r == SPNG_EOI && y == h - 1))
            throw CaptureError::decodeFailed();
        scaler.addRow(row.data());
    }
    out.rgb = scaler.takePixels();
    return out;
}

bool writeAll(int fd, const unsigned char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

} // namespace

int jpegQualityPercent(double quality)
{
    if (!std::isfinite(quality))
        return 1;
    return int(std::clamp(std::lround(quality * 100.0), 1L, 100L));
}

CaptureResult encodeCapture(const QString &rawPngPath, const EncodeSettings &settings)
{
    bool resized = false;
    const Decoded picture = decodeScaled(rawPngPath, settings.maxSide, resized);

    // Huffman tables fitted to the picture: 2 % smaller at the same pixels
    // for about 5 ms. Progressive coding would save 7 % but costs about 20 ms
    // more, on the path the user waits for (bench/encode_bench.cpp).
    const std::optional<std::vector<unsigned char>> jpeg =
        JpegCompressor::compress(picture.rgb.data(), picture.width, picture.height,
                                 jpegQualityPercent(settings.quality), JpegCoding::OptimizedTables);
    if (!jpeg)
        throw CaptureError::encodeFailed();

    // The user is told which folder refused and why (full, read-only, not a folder).
    const auto cannotStore = [&settings](int error) {
        return CaptureError::encodeFailed(settings.folder, QString::fromLocal8Bit(std::strerror(error)));
    };
    const CreatedFile file = createCaptureFile(settings.folder, captureFileName());
    if (file.fd < 0)
        throw cannotStore(errno);
    const bool written = writeAll(file.fd, jpeg->data(), jpeg->size());
    int error = written ? 0 : errno;
    const bool closed = ::close(file.fd) == 0;
    if (written && !closed)
        error = errno;
    if (!written || !closed) {
        // A truncated JPEG is worse than none: it would look like a capture.
        QFile::remove(file.path);
        throw cannotStore(error);
    }

    CaptureResult result;
    result.fileURL = QUrl::fromLocalFile(file.path);
    result.width = picture.width;
    result.height = picture.height;
    struct stat st {};
    result.bytes = ::stat(QFile::encodeName(file.path).constData(), &st) == 0 ? qint64(st.st_size) : 0;
    result.wasResized = resized;
    return result;
}

CaptureResult encodeCapture(const QString &rawPngPath)
{
    return encodeCapture(rawPngPath, {effectiveMaxSide(), jpegQuality(), capturesFolder()});
}

} // namespace orvel
