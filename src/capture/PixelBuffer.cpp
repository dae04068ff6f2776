// SPDX-License-Identifier: MIT
#include "PixelBuffer.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace orvel {

PixelBuffer::PixelBuffer(std::size_t size)
{
    if (size == 0)
        return;
    void *p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    // A picture is written once, front to back, right after it is made: in
    // 2 MiB pages that is a few hundred faults fewer, which on a virtual
    // machine (each first touch a trip to the host) was most of its cost.
    ::madvise(p, size, MADV_HUGEPAGE);
    data_ = static_cast<std::uint8_t *>(p);
    size_ = size;
}

PixelBuffer::~PixelBuffer() { release(); }

PixelBuffer::PixelBuffer(PixelBuffer &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

PixelBuffer &PixelBuffer::operator=(PixelBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void PixelBuffer::release()
{
    if (data_)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace orvel
