// SPDX-License-Identifier: MIT
#pragma once

#include "ScreenSource.h"

#include <algorithm>
#include <vector>

namespace orvel {

// The two program-wide coordinate spaces, tied to the primary monitor: the
// top-left space has its origin at the primary's top-left corner, y down; the
// bottom-left space has its origin at the primary's bottom-left corner, y up.
// Root-window pixels convert to both here, so the program and the capture tool
// agree on every rectangle. Header-only and Qt-free: the tool uses it too.
struct CoordinateSpace {
    double originX = 0;       // primary's top-left, in root pixels
    double originY = 0;
    double primaryHeight = 0; // H

    static CoordinateSpace of(const std::vector<MonitorInfo> &monitors)
    {
        auto primary = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo &m) { return m.primary; });
        if (primary == monitors.end())
            primary = monitors.begin();
        if (primary == monitors.end())
            return {};
        return {double(primary->x), double(primary->y), double(primary->height)};
    }

    struct Rect {
        double x, y, width, height;
    };

    Rect topLeftFromRoot(Rect r) const { return {r.x - originX, r.y - originY, r.width, r.height}; }
    Rect rootFromTopLeft(Rect r) const { return {r.x + originX, r.y + originY, r.width, r.height}; }
    // The one flip between the spaces; the same formula works both ways.
    Rect flip(Rect r) const { return {r.x, primaryHeight - r.y - r.height, r.width, r.height}; }
    Rect bottomLeftFromRoot(Rect r) const { return flip(topLeftFromRoot(r)); }
    // A pixel's row counts from the top, so row y of the root lies at H - y.
    void bottomLeftFromRoot(double x, double y, double &outX, double &outY) const
    {
        outX = x - originX;
        outY = primaryHeight - (y - originY);
    }
};

} // namespace orvel
