// SPDX-License-Identifier: MIT
#pragma once

#include "StatusItem.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace orvel {

// The status item as a tray icon (StatusNotifierItem or XEmbed, whichever the
// desktop offers). Symbols are Orvel's own monochrome drawings, tinted the
// way symbolic icons are so they sit well on light and dark panels.
class TrayStatusItem final : public StatusItem {
public:
    TrayStatusItem();
    ~TrayStatusItem() override;
    void setSymbol(const QString &name) override;
    void setMenu(const MenuModel &menu) override;

    // The symbol drawn at a size in a colour; a null icon for an unknown name.
    static QIcon symbolIcon(const QString &name, const QColor &color);

private:
    QSystemTrayIcon tray_;
    QMenu menu_;
};

} // namespace orvel
