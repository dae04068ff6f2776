// SPDX-License-Identifier: MIT
#pragma once

#include "overlay/ScreenWindow.h"
#include "platform/WindowDescription.h"

#include <QList>

#include <xcb/xproto.h>

#include <optional>
#include <vector>

// Reading what the window list and the candidate filter give back.
inline QList<uint> idsOf(const std::vector<orvel::ScreenWindow> &windows)
{
    // The order is kept, so a comparison also checks the stacking.
    QList<uint> ids;
    for (const orvel::ScreenWindow &w : windows)
        ids << w.id;
    return ids;
}

// Gives a copy of the first entry with that number. An empty result means the window is not
// listed, which several tests expect.
inline std::optional<orvel::WindowDescription> entryFor(const std::vector<orvel::WindowDescription> &entries,
                                                         xcb_window_t window)
{
    for (const orvel::WindowDescription &e : entries)
        if (e.number == window)
            return e;
    return std::nullopt;
}
