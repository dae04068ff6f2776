// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvel {

// A large pixel buffer mapped with its pages populated up front. Touching
// fresh memory page by page costs a fault per page, which on virtual machines
// adds tens of milliseconds for a screen-sized picture; the kernel fills the
// whole range far faster in one go. Moves, never copies.
class PixelBuffer {
public:
    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t size);
    ~PixelBuffer();
    PixelBuffer(PixelBuffer &&other) noexcept;
    PixelBuffer &operator=(PixelBuffer &&other) noexcept;
    PixelBuffer(const PixelBuffer &) = delete;
    PixelBuffer &operator=(const PixelBuffer &) = delete;

    std::uint8_t *data() { return data_; }
    const std::uint8_t *data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    void release();
    std::uint8_t *data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace orvel
