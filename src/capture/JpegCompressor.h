// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace orvel {

// How the coefficients are entropy-coded. The pixels a decoder shows are
// the same for all three; only the file size and the time differ
// (bench/encode_bench.cpp measures both).
enum class JpegCoding {
    StandardTables,  // the example Huffman tables of the JPEG standard
    OptimizedTables, // tables fitted to the picture: a second pass over the coefficients
    Progressive,     // successive scans, with fitted tables
};

// Baseline-compatible 4:2:0 YCbCr at a quality of 1...100, with the codec's
// fast integer DCT below quality 96 and the accurate one from 96 on.
class JpegCompressor {
public:
    // `rgb` holds `height` rows of 3 * `width` bytes, one after the other.
    // Nothing when the codec fails.
    static std::optional<std::vector<unsigned char>> compress(const std::uint8_t *rgb, int width, int height, int qualityPercent,
                                             JpegCoding coding);
};

} // namespace orvel
