// SPDX-License-Identifier: MIT
#include "FloatAreaScaler.h"

#include <algorithm>

namespace orvel {

// Shrinks an RGB picture by area averaging, fed one source row at a time. splits() works out once
// per axis how each source pixel divides between destination pixels; addRow() adds each weighted
// row into two running sums, and emitRow() shrinks a completed sum across and rounds it to bytes.
// Rows carry no index, so they count by order of arrival. The weights landing on one destination
// pixel add up to 1, so no sum is divided afterwards.
std::vector<FloatAreaScaler::Split> FloatAreaScaler::splits(int src, int dst)
{
    // In destination units source pixel i spans [i*dst/src, (i+1)*dst/src): at
    // most one pixel long, so it touches one or two destination pixels. Integer
    // arithmetic keeps the split points exact.
    std::vector<Split> out(static_cast<std::size_t>(src));
    const double unit = src;
    for (int i = 0; i < src; ++i) {
        const std::int64_t start = std::int64_t(i) * dst;
        const std::int64_t end = start + dst;
        const std::int64_t first = start / src;
        const std::int64_t boundary = (first + 1) * src;
        Split s{int(first), float(dst / unit), 0.f};
        // With src 5 and dst 3, pixel 1 runs from 3 to 6 with the boundary at 5: 0.4 goes to pixel
        // 0 and 0.2 to pixel 1. The last source pixel ends exactly on its boundary, so w1 stays 0
        // and first + 1 is never used past the end.
        if (end > boundary) {
            s.w0 = float((boundary - start) / unit);
            s.w1 = float((end - boundary) / unit);
        }
        out[static_cast<std::size_t>(i)] = s;
    }
    return out;
}

FloatAreaScaler::FloatAreaScaler(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : srcWidth_(srcWidth), srcHeight_(srcHeight), dstWidth_(dstWidth), dstHeight_(dstHeight),
      xs_(splits(srcWidth, dstWidth)), ys_(splits(srcHeight, dstHeight)), acc0_(std::size_t(srcWidth) * 3),
      acc1_(std::size_t(srcWidth) * 3), across_(std::size_t(dstWidth) * 3),
      out_(std::size_t(dstWidth) * std::size_t(dstHeight) * 3)
{
}

void FloatAreaScaler::addRow(const std::uint8_t *rgb)
{
    if (finished())
        return;
    const Split &s = ys_[std::size_t(nextSrcRow_)];
    // As dst <= src, first grows by at most one per row, so a single swap suffices.
    if (s.first > accRow_) {
        emitRow(accRow_, acc0_);
        std::swap(acc0_, acc1_);
        std::fill(acc1_.begin(), acc1_.end(), 0.f);
        accRow_ = s.first;
    }
    const std::size_t n = acc0_.size();
    float *a0 = acc0_.data();
    const float w0 = s.w0;
    for (std::size_t i = 0; i < n; ++i)
        a0[i] += w0 * float(rgb[i]);
    if (s.w1 != 0.f) {
        float *a1 = acc1_.data();
        const float w1 = s.w1;
        for (std::size_t i = 0; i < n; ++i)
            a1[i] += w1 * float(rgb[i]);
    }
    // No further row will arrive to push out the last sum, so it is stored here.
    if (++nextSrcRow_ == srcHeight_)
        emitRow(accRow_, acc0_);
}

void FloatAreaScaler::emitRow(int dstRow, const std::vector<float> &sums)
{
    std::fill(across_.begin(), across_.end(), 0.f);
    float *d0 = across_.data();
    const float *v = sums.data();
    for (int x = 0; x < srcWidth_; ++x, v += 3) {
        const Split &s = xs_[std::size_t(x)];
        float *d = d0 + 3 * s.first;
        d[0] += s.w0 * v[0];
        d[1] += s.w0 * v[1];
        d[2] += s.w0 * v[2];
        if (s.w1 != 0.f) {
            d[3] += s.w1 * v[0];
            d[4] += s.w1 * v[1];
            d[5] += s.w1 * v[2];
        }
    }
    std::uint8_t *o = out_.data() + std::size_t(dstRow) * std::size_t(dstWidth_) * 3;
    for (std::size_t i = 0; i < across_.size(); ++i) {
        const float v = across_[i] + 0.5f; // sums of non-negative samples: never below zero
        o[i] = v >= 255.f ? 255 : static_cast<std::uint8_t>(v);
    }
}

} // namespace orvel
