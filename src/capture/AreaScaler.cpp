// SPDX-License-Identifier: MIT
#include "AreaScaler.h"

#include <algorithm>

namespace orvel {

namespace {

// Weights are fixed point with 15 fraction bits: a weight of 1 still fits in
// 16 bits, and 255 * 2^15 summed down a column stays far below 2^32.
constexpr int weightBits = 15;
constexpr std::uint32_t one = 1u << weightBits;
// The column sums are narrowed to 1/256 steps before the pass across, so that
// a weight times a sum fits 32 bits and a whole destination pixel does too.
constexpr int narrowShift = weightBits - 8;
constexpr int outShift = weightBits + 8;

// The share [0, span] of a destination pixel that is `span` fine units long,
// in weight units. Each weight is the difference of two such points rather
// than rounded on its own, so a pixel's weights add up to exactly `one`: flat
// areas come out exactly, and rounding never drifts along a row.
std::uint32_t point(std::int64_t t, std::int64_t span)
{
    return std::uint32_t((t * one + span / 2) / span);
}

// Shrinks one row across with `taps` weights per destination pixel. A fixed
// count lets the compiler unroll the taps and keep the three channels' sums in
// registers.
template <int Taps>
void across(const std::uint16_t *down, const std::uint32_t *start, const std::uint16_t *weight, std::uint8_t *out,
            int width, int taps)
{
    const int n = Taps > 0 ? Taps : taps;
    for (int x = 0; x < width; ++x) {
        const std::uint16_t *p = down + start[x];
        const std::uint16_t *w = weight + std::size_t(x) * std::size_t(n);
        std::uint32_t r = 0, g = 0, b = 0;
#pragma GCC unroll 4
        for (int k = 0; k < n; ++k) {
            r += std::uint32_t(w[k]) * p[3 * k];
            g += std::uint32_t(w[k]) * p[3 * k + 1];
            b += std::uint32_t(w[k]) * p[3 * k + 2];
        }
        // Sums of non-negative samples with weights adding up to one: never above 255.
        out[3 * x] = std::uint8_t((r + (1u << (outShift - 1))) >> outShift);
        out[3 * x + 1] = std::uint8_t((g + (1u << (outShift - 1))) >> outShift);
        out[3 * x + 2] = std::uint8_t((b + (1u << (outShift - 1))) >> outShift);
    }
}

} // namespace

std::vector<AreaScaler::RowSplit> AreaScaler::rowSplits(int src, int dst)
{
    // In fine units destination row j spans [j*src, (j+1)*src) and source row
    // i spans [i*dst, (i+1)*dst): at most one destination row long, so it
    // touches one or two destination rows. Integers keep the split points exact.
    std::vector<RowSplit> out(static_cast<std::size_t>(src));
    for (int i = 0; i < src; ++i) {
        const std::int64_t start = std::int64_t(i) * dst;
        const std::int64_t end = start + dst;
        const std::int64_t first = start / src;
        const std::int64_t base = first * src;
        RowSplit s{int(first), 0, 0};
        if (end <= base + src) {
            s.w0 = std::uint16_t(point(end - base, src) - point(start - base, src));
        } else {
            s.w0 = std::uint16_t(one - point(start - base, src));
            s.w1 = std::uint16_t(point(end - base - src, src));
        }
        out[static_cast<std::size_t>(i)] = s;
    }
    return out;
}

void AreaScaler::buildColumnTaps()
{
    // Destination pixel x spans [x*srcW, (x+1)*srcW) in fine units, source
    // pixel i spans [i*dstW, (i+1)*dstW).
    const std::int64_t sw = srcWidth_, dw = dstWidth_;
    auto firstOf = [&](int x) { return int(std::int64_t(x) * sw / dw); };
    auto lastOf = [&](int x) { return int(((std::int64_t(x) + 1) * sw - 1) / dw); };
    taps_ = 1;
    for (int x = 0; x < dstWidth_; ++x)
        taps_ = std::max(taps_, lastOf(x) - firstOf(x) + 1);
    tapStart_.resize(std::size_t(dstWidth_));
    tapWeight_.assign(std::size_t(dstWidth_) * std::size_t(taps_), 0);
    for (int x = 0; x < dstWidth_; ++x) {
        const std::int64_t base = x * sw;
        const int first = firstOf(x), last = lastOf(x);
        tapStart_[std::size_t(x)] = std::uint32_t(first) * 3;
        for (int i = first; i <= last; ++i) {
            const std::int64_t from = std::max(std::int64_t(i) * dw, base) - base;
            const std::int64_t to = std::min((std::int64_t(i) + 1) * dw, base + sw) - base;
            tapWeight_[std::size_t(x) * std::size_t(taps_) + std::size_t(i - first)] =
                std::uint16_t(point(to, sw) - point(from, sw));
        }
    }
}

AreaScaler::AreaScaler(int srcWidth, int srcHeight, int dstWidth, int dstHeight)
    : srcWidth_(srcWidth), srcHeight_(srcHeight), dstWidth_(dstWidth), dstHeight_(dstHeight),
      ys_(rowSplits(srcHeight, dstHeight)), acc0_(std::size_t(srcWidth) * 3), acc1_(std::size_t(srcWidth) * 3),
      out_(std::size_t(dstWidth) * std::size_t(dstHeight) * 3)
{
    buildColumnTaps();
    // The padding taps of the last pixels read past the row: zeros, never written.
    down_.assign((std::size_t(srcWidth) + std::size_t(taps_)) * 3, 0);
}

void AreaScaler::addRow(const std::uint8_t *rgb)
{
    if (finished())
        return;
    const RowSplit &s = ys_[std::size_t(nextSrcRow_)];
    if (s.first > accRow_) {
        emitRow(accRow_);
        std::swap(acc0_, acc1_);
        std::fill(acc1_.begin(), acc1_.end(), 0u);
        accRow_ = s.first;
    }
    // 16-bit operands with 32-bit products: vector units multiply those
    // natively, where a 32 by 32 bit multiply would be emulated.
    const std::size_t n = acc0_.size();
    std::uint32_t *__restrict a0 = acc0_.data();
    const std::uint16_t w0 = s.w0;
    if (s.w1 == 0) {
        for (std::size_t i = 0; i < n; ++i)
            a0[i] += std::uint32_t(w0) * std::uint32_t(std::uint16_t(rgb[i]));
    } else {
        // One read of the row feeds both destination rows.
        std::uint32_t *__restrict a1 = acc1_.data();
        const std::uint16_t w1 = s.w1;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t v = std::uint16_t(rgb[i]);
            a0[i] += std::uint32_t(w0) * v;
            a1[i] += std::uint32_t(w1) * v;
        }
    }
    if (++nextSrcRow_ == srcHeight_)
        emitRow(accRow_);
}

void AreaScaler::emitRow(int dstRow)
{
    const std::size_t n = acc0_.size();
    const std::uint32_t *a = acc0_.data();
    std::uint16_t *d = down_.data();
    for (std::size_t i = 0; i < n; ++i)
        d[i] = std::uint16_t((a[i] + (1u << (narrowShift - 1))) >> narrowShift);

    std::uint8_t *o = out_.data() + std::size_t(dstRow) * std::size_t(dstWidth_) * 3;
    const std::uint32_t *start = tapStart_.data();
    const std::uint16_t *weight = tapWeight_.data();
    switch (taps_) {
    case 1: across<1>(d, start, weight, o, dstWidth_, taps_); break;
    case 2: across<2>(d, start, weight, o, dstWidth_, taps_); break;
    case 3: across<3>(d, start, weight, o, dstWidth_, taps_); break;
    case 4: across<4>(d, start, weight, o, dstWidth_, taps_); break;
    default: across<0>(d, start, weight, o, dstWidth_, taps_); break;
    }
}

} // namespace orvel
