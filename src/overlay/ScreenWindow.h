// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>

namespace orvel {

// A window interactive capture can pick.
struct ScreenWindow {
    std::uint32_t id = 0;   // the X window to capture (its client window)
    QRectF cgBounds;        // frame bounds in the top-left space
    QString ownerName;
    friend bool operator==(const ScreenWindow &, const ScreenWindow &) = default;
};

} // namespace orvel
