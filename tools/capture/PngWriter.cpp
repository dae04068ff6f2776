// SPDX-License-Identifier: MIT
#include "PngWriter.h"

#include "GatherWriter.h"

#include <libdeflate.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace orvel {

namespace {

// The file being written, for the signal handler: a stopped tool must not
// leave a screen's worth of pixels behind. Only what a handler may touch.
char pendingPath[4096];
volatile sig_atomic_t pendingSet = 0;

extern "C" void removePendingAndDie(int signal)
{
    const int saved = errno;
    if (pendingSet)
        ::unlink(pendingPath);
    errno = saved;
    // SA_RESETHAND restored the default action: end as the signal meant.
    ::raise(signal);
}

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

void catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = removePendingAndDie;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : stopSignals)
        sigaction(s, &action, nullptr);
}

// Keeps the stop signals out while the pending name changes, so the handler
// never sees a file without its name or a name without its file.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : stopSignals)
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

// A file being written under a temporary name beside its final path, so that
// readers never see half a picture and a failure leaves nothing.
class PendingFile {
public:
    explicit PendingFile(const std::string &path) : path_(path), temporary_(path + ".XXXXXX")
    {
        if (temporary_.size() >= sizeof pendingPath) {
            errno = ENAMETOOLONG;
            temporary_.clear();
            return;
        }
        catchStopSignals();
        const SignalsHeld held;
        fd_ = mkostemp(temporary_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            temporary_.clear();
            return;
        }
        std::memcpy(pendingPath, temporary_.c_str(), temporary_.size() + 1);
        pendingSet = 1;
    }
    ~PendingFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        const SignalsHeld held;
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        pendingSet = 0;
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    int fd() const { return fd_; }

    bool commit(std::string &why)
    {
        const int closed = ::close(fd_);
        fd_ = -1;
        const SignalsHeld held;
        if (closed != 0 || std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            why = "cannot write " + path_ + ": " + std::strerror(errno);
            return false;
        }
        temporary_.clear();
        pendingSet = 0;
        return true;
    }

private:
    std::string path_;
    std::string temporary_;
    int fd_ = -1;
};

void putBig32(uint8_t *p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// One whole chunk held in memory: IHDR and IEND.
void writeSmallChunk(GatherWriter &out, const char type[4], const uint8_t *data, uint32_t size)
{
    uint8_t head[8];
    putBig32(head, size);
    std::memcpy(head + 4, type, 4);
    uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    out.copy(head, sizeof head);
    // The library reads a null buffer as "start a new sum", so IEND must not pass one.
    if (size > 0) {
        crc = libdeflate_crc32(crc, data, size);
        out.copy(data, size);
    }
    uint8_t tail[4];
    putBig32(tail, crc);
    out.copy(tail, sizeof tail);
}

// The image data as one zlib stream of stored deflate blocks, one block per
// IDAT chunk. The checksums are all that costs anything here, so each piece
// is summed just before the kernel copies it, while it is still in cache.
class StoredImageData {
public:
    StoredImageData(GatherWriter &out, uint64_t rawSize) : out_(out), remaining_(rawSize) {}

    // The next bytes of the filtered image, in order.
    void add(const uint8_t *data, std::size_t size, bool borrowed)
    {
        while (size > 0) {
            if (blockLeft_ == 0) {
                endChunk();
                startChunk();
            }
            const std::size_t n = std::size_t(std::min<uint64_t>(size, blockLeft_));
            crc_ = libdeflate_crc32(crc_, data, n);
            adler_ = libdeflate_adler32(adler_, data, n);
            if (borrowed)
                out_.borrow(data, n);
            else
                out_.copy(data, n);
            data += n;
            size -= n;
            blockLeft_ -= n;
            remaining_ -= n;
        }
    }

    // After the last byte of the image.
    void finish() { endChunk(); }

private:
    static constexpr uint32_t maxBlock = 65535;

    void startChunk()
    {
        const auto block = uint32_t(std::min<uint64_t>(remaining_, maxBlock));
        final_ = block == remaining_;
        uint8_t head[4 + 4 + 2 + 5];
        std::size_t size = 8;
        std::memcpy(head + 4, "IDAT", 4);
        if (first_) {
            // Deflate with a 32 KiB window, fastest level; check bits make it a multiple of 31.
            head[size++] = 0x78;
            head[size++] = 0x01;
        }
        head[size++] = final_ ? 1 : 0; // BFINAL, BTYPE 00: stored
        head[size++] = uint8_t(block);
        head[size++] = uint8_t(block >> 8);
        head[size++] = uint8_t(~block);
        head[size++] = uint8_t(~block >> 8);
        putBig32(head, uint32_t(size - 8 + block + (final_ ? 4 : 0)));
        crc_ = libdeflate_crc32(0, head + 4, size - 4);
        out_.copy(head, size);
        first_ = false;
        open_ = true;
        blockLeft_ = block;
    }

    void endChunk()
    {
        if (!open_)
            return;
        uint8_t tail[8];
        std::size_t size = 0;
        if (final_) {
            putBig32(tail, adler_);
            crc_ = libdeflate_crc32(crc_, tail, 4);
            size = 4;
        }
        putBig32(tail + size, crc_);
        out_.copy(tail, size + 4);
        open_ = false;
    }

    GatherWriter &out_;
    uint64_t remaining_;
    uint64_t blockLeft_ = 0;
    uint32_t crc_ = 0;
    uint32_t adler_ = 1;
    bool first_ = true;
    bool final_ = false;
    bool open_ = false;
};

} // namespace

class PngWriter::Stream {
public:
    Stream(const std::string &path, int width, int height)
        : path_(path), file_(path), out_(file_.fd()), rowBytes_(std::size_t(width > 0 ? width : 0) * 3),
          height_(height), data_(out_, uint64_t(height > 0 ? height : 0) * (rowBytes_ + 1))
    {
        if (width <= 0 || height <= 0) {
            error_ = "nothing to write";
            return;
        }
        if (file_.fd() < 0) {
            error_ = "cannot create a file beside " + path + ": " + std::strerror(errno);
            return;
        }
        static constexpr uint8_t signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
        out_.copy(signature, sizeof signature);

        uint8_t ihdr[13];
        putBig32(ihdr, uint32_t(width));
        putBig32(ihdr + 4, uint32_t(height));
        ihdr[8] = 8;  // bits per sample
        ihdr[9] = 2;  // truecolour
        ihdr[10] = 0; // deflate
        ihdr[11] = 0; // adaptive filtering, here always "none"
        ihdr[12] = 0; // not interlaced
        writeSmallChunk(out_, "IHDR", ihdr, sizeof ihdr);
    }

    bool addRows(const uint8_t *rows, std::size_t stride, int count)
    {
        if (!error_.empty())
            return false;
        if (count < 0 || count > height_ - added_) {
            error_ = "more rows than the picture has";
            return false;
        }
        // Unfiltered rows: filters only help a compressor, and there is none.
        static constexpr uint8_t filterNone = 0;
        for (int r = 0; r < count; ++r) {
            data_.add(&filterNone, 1, false);
            data_.add(rows + stride * std::size_t(r), rowBytes_, true);
        }
        added_ += count;
        // The rows are borrowed only for this call.
        return flushed();
    }

    bool finish(std::string &why)
    {
        if (error_.empty() && added_ != height_)
            error_ = "the picture ended after " + std::to_string(added_) + " of its " + std::to_string(height_)
                + " rows";
        if (error_.empty()) {
            data_.finish();
            writeSmallChunk(out_, "IEND", nullptr, 0);
            if (flushed() && file_.commit(error_))
                return true;
        }
        why = error_;
        return false;
    }

    const std::string &error() const { return error_; }

private:
    bool flushed()
    {
        if (out_.flush())
            return true;
        error_ = "cannot write " + path_ + ": " + std::strerror(out_.error());
        return false;
    }

    std::string path_;
    PendingFile file_;
    GatherWriter out_;
    std::size_t rowBytes_;
    int height_;
    int added_ = 0;
    StoredImageData data_;
    std::string error_;
};

PngWriter::PngWriter(const std::string &path, int width, int height)
    : stream_(std::make_unique<Stream>(path, width, height))
{
}
PngWriter::~PngWriter() = default;
bool PngWriter::addRows(const uint8_t *rows, std::size_t stride, int count) { return stream_->addRows(rows, stride, count); }
bool PngWriter::finish(std::string &why) { return stream_->finish(why); }
const std::string &PngWriter::error() const { return stream_->error(); }

bool PngWriter::write(const std::string &path, int width, int height, const RowSource &rows, std::string &why)
{
    PngWriter png(path, width, height);
    // Rows are handed on in runs of the same buffer's consecutive rows, so a
    // picture held whole goes to the kernel in as few writes as before.
    const std::size_t rowBytes = std::size_t(width > 0 ? width : 0) * 3;
    const uint8_t *next = height > 0 ? rows(0) : nullptr;
    for (int y = 0; y < height && png.error().empty();) {
        const uint8_t *first = next;
        int count = 1;
        for (; y + count < height; ++count) {
            next = rows(y + count); // each row asked for once, in order
            if (count == 1024 || next != first + rowBytes * std::size_t(count))
                break;
        }
        png.addRows(first, rowBytes, count);
        y += count;
    }
    return png.finish(why);
}

} // namespace orvel
