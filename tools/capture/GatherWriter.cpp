// SPDX-License-Identifier: MIT
#include "GatherWriter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orvel {

namespace {

// Below this a piece is cheaper copied than given its own iovec.
constexpr std::size_t copyBelow = 256;

} // namespace

void GatherWriter::push(const uint8_t *data, std::size_t size)
{
    if (count_ > 0) {
        iovec &last = pieces_[count_ - 1];
        if (static_cast<uint8_t *>(last.iov_base) + last.iov_len == data) {
            last.iov_len += size;
            return;
        }
    }
    if (count_ == maxPieces)
        flush();
    pieces_[count_++] = {const_cast<uint8_t *>(data), size};
}

void GatherWriter::borrow(const void *data, std::size_t size)
{
    if (size == 0)
        return;
    if (size < copyBelow) {
        copy(data, size);
        return;
    }
    push(static_cast<const uint8_t *>(data), size);
}

void GatherWriter::copy(const void *data, std::size_t size)
{
    const auto *bytes = static_cast<const uint8_t *>(data);
    while (size > 0) {
        // Room for both the bytes and their iovec, so a flush never
        // releases bytes that were just queued.
        if (smallUsed_ == small_.size() || count_ == maxPieces)
            flush();
        const std::size_t n = std::min(size, small_.size() - smallUsed_);
        std::memcpy(small_.data() + smallUsed_, bytes, n);
        push(small_.data() + smallUsed_, n);
        smallUsed_ += n;
        bytes += n;
        size -= n;
    }
}

bool GatherWriter::flush()
{
    iovec *next = pieces_.data();
    std::size_t left = count_;
    while (ok_ && left > 0) {
        const ssize_t n = ::writev(fd_, next, static_cast<int>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n == 0 ? ENOSPC : errno;
            ok_ = false;
            break;
        }
        // A short write (a full disk, a signal) resumes where it stopped.
        auto done = static_cast<std::size_t>(n);
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<uint8_t *>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
    count_ = 0;
    smallUsed_ = 0;
    return ok_;
}

} // namespace orvel
