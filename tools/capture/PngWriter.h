#pragma once

#include <cstdint>
#include <functional>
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
};

} // namespace orvel
