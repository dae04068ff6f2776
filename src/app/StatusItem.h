// SPDX-License-Identifier: MIT
#pragma once

#include "kit/MenuModel.h"

#include <QString>

namespace orvel {

// The program's one visible presence: an icon in the system tray showing a
// status symbol, with the status menu.
class StatusItem {
public:
    // The three symbols the program shows.
    static inline const QString idle = QStringLiteral("camera.viewfinder");
    static inline const QString waiting = QStringLiteral("hand.tap.fill");
    static inline const QString success = QStringLiteral("checkmark.circle.fill");

    virtual ~StatusItem() = default;
    virtual void setSymbol(const QString &name) = 0;
    virtual void setMenu(const MenuModel &menu) = 0;
};

} // namespace orvel
