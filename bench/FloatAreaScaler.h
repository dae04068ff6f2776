// SPDX-License-Identifier: MIT
#pragma once

#include "capture/PixelBuffer.h"

#include <cstdint>
#include <vector>

namespace orvel {

// The float area scaler the program used before the fixed-point one, kept
// here only so the bench can time both and show how far their pixels differ.
class FloatAreaScaler {
public:
    // dstWidth <= srcWidth and dstHeight <= srcHeight, all positive.
    FloatAreaScaler(int srcWidth, int srcHeight, int dstWidth, int dstHeight);

    // Rows must come in order, 0 to srcHeight-1; `rgb` holds srcWidth*3 bytes.
    void addRow(const std::uint8_t *rgb);

    bool finished() const { return nextSrcRow_ == srcHeight_; }
    int width() const { return dstWidth_; }
    int height() const { return dstHeight_; }
    // The picture, dstWidth*dstHeight*3 bytes, complete once finished().
    const std::uint8_t *pixels() const { return out_.data(); }
    PixelBuffer takePixels() { return std::move(out_); }

private:
    struct Split {
        int first;      // destination index the source pixel starts in
        float w0, w1;   // its share of `first` and of `first + 1`
    };
    static std::vector<Split> splits(int src, int dst);
    // Shrinks one vertically summed row across and stores it.
    void emitRow(int dstRow, const std::vector<float> &sums);

    int srcWidth_, srcHeight_, dstWidth_, dstHeight_;
    std::vector<Split> xs_, ys_;
    // Source rows summed down into destination rows first: that pass runs over
    // contiguous memory, and the scattered pass across then runs once per
    // destination row instead of once per source row.
    std::vector<float> acc0_, acc1_; // full-width sums of destination rows accRow_ and accRow_ + 1
    std::vector<float> across_;      // one destination row being summed across
    int accRow_ = 0;
    int nextSrcRow_ = 0;
    PixelBuffer out_;
};

} // namespace orvel
