// SPDX-License-Identifier: MIT
#pragma once

#include "overlay/ScreenWindow.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

#include <xcb/xproto.h>

#include <optional>
#include <vector>

// Reading what the window list and the candidate filter give back.
inline QList<uint> idsOf(const std::vector<orvel::ScreenWindow> &windows)
{
    QList<uint> ids;
    for (const orvel::ScreenWindow &w : windows)
        ids << w.id;
    return ids;
}

inline std::optional<QVariantMap> entryFor(const QVariantList &entries, xcb_window_t window)
{
    for (const QVariant &e : entries)
        if (e.toMap().value("number").toUInt() == window)
            return e.toMap();
    return std::nullopt;
}
