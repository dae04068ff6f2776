// SPDX-License-Identifier: MIT
#pragma once

#include <sys/uio.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvel {

// Hands many pieces of a file to the kernel in few writev calls. Large pieces
// are written from where they lie, so a screen's rows are never copied in
// user space; small ones (headers, checksums) are copied into a buffer of
// its own, so callers may pass temporaries.
class GatherWriter {
public:
    explicit GatherWriter(int fd) : fd_(fd) {}
    GatherWriter(const GatherWriter &) = delete;
    GatherWriter &operator=(const GatherWriter &) = delete;

    // A borrowed piece must stay unchanged until the next flush().
    void borrow(const void *data, std::size_t size);
    void copy(const void *data, std::size_t size);
    // False once any write has failed; error() then holds its errno.
    bool flush();
    int error() const { return error_; }

private:
    void push(const uint8_t *data, std::size_t size);

    static constexpr std::size_t maxPieces = 1024; // Linux's IOV_MAX
    static constexpr std::size_t smallBytes = 16 * 1024;
    int fd_;
    bool ok_ = true;
    int error_ = 0;
    std::array<iovec, maxPieces> pieces_{};
    std::size_t count_ = 0;
    std::array<uint8_t, smallBytes> small_{};
    std::size_t smallUsed_ = 0;
};

} // namespace orvel
