// SPDX-License-Identifier: MIT
#pragma once

#include "PixelBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace orvel {

// The size a w x h picture shrinks to with its longest side at maxSide,
// keeping its proportions (the short side rounded, never below one pixel).
inline void scaledSize(int w, int h, int maxSide, int &outW, int &outH)
{
    if (w >= h) {
        outW = maxSide;
        outH = std::max(1, int(std::lround(double(h) * maxSide / w)));
    } else {
        outH = maxSide;
        outW = std::max(1, int(std::lround(double(w) * maxSide / h)));
    }
}

// Shrinks an RGB picture fed one source row at a time by averaging each
// destination pixel over the exact area of source it covers (partial pixels
// weighted by their overlap). Rows stream through, so the full-size picture
// never has to be held in memory.
class AreaScaler {
public:
    // dstWidth <= srcWidth and dstHeight <= srcHeight, all positive.
    AreaScaler(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

    // Rows must come in order, 0 to srcHeight-1; `rgb` holds srcWidth*3 bytes.
    void addRow(const std::uint8_t *rgb);

    bool finished() const { return nextSrcRow_ == srcHeight_; }
    int width() const { return dstWidth_; }
    int height() const { return dstHeight_; }
    // The picture, dstWidth*dstHeight*3 bytes, complete once finished().
    const std::uint8_t *pixels() const { return out_.data(); }
    PixelBuffer takePixels() { return std::move(out_); }

private:
    // A source row's share of destination row `first` and of `first + 1`,
    // in units of 1/32768 of a destination row.
    struct RowSplit {
        int first;
        std::uint16_t w0, w1;
    };
    static std::vector<RowSplit> rowSplits(int src, int dst);
    void buildColumnTaps();
    // Shrinks one finished destination row across and stores it.
    void emitRow(int dstRow);

    int srcWidth_, srcHeight_, dstWidth_, dstHeight_;
    std::vector<RowSplit> ys_;
    // Across, each destination pixel reads `taps_` consecutive source pixels
    // from its first one on, with zero weights padding the shorter spans: a
    // fixed count keeps the inner loop free of branches.
    int taps_ = 1;
    std::vector<std::uint32_t> tapStart_; // sample offset of the first source pixel
    std::vector<std::uint16_t> tapWeight_; // taps_ weights per destination pixel, 1/32768 units
    // Source rows summed down into destination rows first: that pass runs over
    // contiguous memory, and the pass across then runs once per destination
    // row instead of once per source row.
    std::vector<std::uint32_t> acc0_, acc1_; // full-width sums of destination rows accRow_ and accRow_ + 1
    std::vector<std::uint16_t> down_;        // acc0_ in 1/256 units, what the pass across reads
    int accRow_ = 0;
    int nextSrcRow_ = 0;
    PixelBuffer out_;
};

} // namespace orvel
