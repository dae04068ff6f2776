// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvel {

// Writes 8-bit RGB rows as a PNG built for speed, not size: the file lives
// only until the program re-encodes it, and deflating a large screen would
// cost far more than writing it stored.
class PngWriter {
public:
    // Row y, 3 * width bytes; rows are asked for top to bottom.
    using RowSource = std::function<const uint8_t *(int y)>;

    // The file appears at `path` only once it is complete; on failure nothing
    // is left behind and `why` holds a one-line reason.
    static bool write(const std::string &path, int width, int height, const RowSource &rows, std::string &why);

    // The same file written as its rows arrive, for a picture never held
    // whole. Nothing appears at `path` until finish() succeeds; a writer
    // dropped before that leaves nothing behind.
    PngWriter(const std::string &path, int width, int height);
    ~PngWriter();
    PngWriter(const PngWriter &) = delete;
    PngWriter &operator=(const PngWriter &) = delete;
    // The next `count` rows, 3 * width bytes each and `stride` apart, read
    // before this returns. False once anything has failed (see error()).
    bool addRows(const uint8_t *rows, std::size_t stride, int count);
    // After the last row. False, with the reason in `why`, on failure.
    bool finish(std::string &why);
    // Why the writer failed; empty while it has not.
    const std::string &error() const;

private:
    class Stream;
    std::unique_ptr<Stream> stream_;
};

} // namespace orvel
