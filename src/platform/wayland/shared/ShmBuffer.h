// SPDX-License-Identifier: MIT
#pragma once

#include "WaylandDisplay.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvel {

// One picture in memory shared with the compositor: premultiplied ARGB,
// 32 bits a pixel in the machine's byte order (wl_shm's ARGB8888 and Qt's
// ARGB32_Premultiplied alike). The compositor reads it from the commit that
// shows it until it releases it; it must not be written in between.
class ShmBuffer {
public:
    // Nothing when the memory or the buffer cannot be had.
    static std::unique_ptr<ShmBuffer> create(wl_shm *shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer &) = delete;
    ShmBuffer &operator=(const ShmBuffer &) = delete;

    wl_buffer *get() const { return buffer_; }
    unsigned char *data() const { return static_cast<unsigned char *>(data_); }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    // Between an attach and the compositor's release.
    bool busy() const { return busy_; }
    // Call when attaching it to a surface.
    void markBusy() { busy_ = true; }

private:
    ShmBuffer() = default;
    static void onRelease(void *data, wl_buffer *);

    wl_buffer *buffer_ = nullptr;
    void *data_ = nullptr;
    std::size_t size_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool busy_ = false;
};

} // namespace orvel
