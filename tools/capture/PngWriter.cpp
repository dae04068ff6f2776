#include "PngWriter.h"

#include <spng.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

namespace orvel {

namespace {

struct SpngFree {
    void operator()(spng_ctx *ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngFree>;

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
        const int fd = mkstemp(temporary_.data());
        if (fd < 0) {
            temporary_.clear();
            return;
        }
        std::memcpy(pendingPath, temporary_.c_str(), temporary_.size() + 1);
        pendingSet = 1;
        file_ = fdopen(fd, "wb");
        if (!file_)
            ::close(fd);
    }
    ~PendingFile()
    {
        if (file_)
            std::fclose(file_);
        const SignalsHeld held;
        if (!temporary_.empty())
            ::unlink(temporary_.c_str());
        pendingSet = 0;
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    FILE *get() const { return file_; }

    bool commit(std::string &why)
    {
        const int closed = std::fclose(file_);
        file_ = nullptr;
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
    FILE *file_ = nullptr;
};

} // namespace

bool PngWriter::write(const std::string &path, int width, int height, const RowSource &rows, std::string &why)
{
    if (width <= 0 || height <= 0) {
        why = "nothing to write";
        return false;
    }
    PendingFile file(path);
    if (!file.get()) {
        why = "cannot create a file beside " + path + ": " + std::strerror(errno);
        return false;
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        why = "out of memory";
        return false;
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    int err = spng_set_png_file(ctx.get(), file.get());
    if (!err)
        err = spng_set_ihdr(ctx.get(), &ihdr);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 0);
    if (!err)
        err = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING);
    if (!err)
        err = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; !err && y < height; ++y) {
        err = spng_encode_row(ctx.get(), rows(y), rowBytes);
        if (err == SPNG_EOI && y == height - 1)
            err = 0;
    }
    if (err) {
        why = std::string("cannot encode the PNG: ") + spng_strerror(err);
        return false;
    }
    return file.commit(why);
}

} // namespace orvel
