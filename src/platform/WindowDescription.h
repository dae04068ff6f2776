// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvel {

// One on-screen top-level window as the desktop describes it.
struct WindowDescription {
    // 0 for normal windows; docks, desktops, panels and other non-normal
    // types get another layer.
    int layer = 0;
    // The owning process, when the window says.
    std::optional<qint64> ownerPid;
    // Its opacity, 0 to 1, when the window says.
    std::optional<double> alpha;
    // The X id of its client window; 0 where the desktop captures a window
    // by its frame only.
    std::uint32_t number = 0;
    // The frame in the top-left space, window-manager decorations included.
    QRectF bounds;
    // The program's name; empty when unknown.
    QString ownerName;
    friend bool operator==(const WindowDescription &, const WindowDescription &) = default;
};

} // namespace orvel
