// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QMenu;

namespace orvel {

// One entry of a menu, described without any widget so that the menus can be
// built and read in tests. A separator ignores every other field.
struct MenuItem {
    QString title;
    bool checked = false;
    bool enabled = true;
    // A single character ("q", ",", "4"), shown with the modifiers in the
    // entry's shortcut column (Ctrl+Alt+Super+4); empty for none.
    QString keyEquivalent;
    std::uint32_t keyModifiers = 0; // Carbon bits (core/ModifierFlags.h)
    // A themed icon name (freedesktop naming); empty for none.
    QString iconName;
    std::function<void()> action;
    std::vector<MenuItem> submenu;
    bool separator = false;
    // A read-only note: small secondary text that may run over several lines.
    bool info = false;
    int tag = 0;

    static MenuItem separatorItem();
    static MenuItem infoItem(const QString &text);
};

struct MenuModel {
    std::vector<MenuItem> items;
};

// Rebuilds the menu from scratch after the model. The previous entries and
// submenus are released later, so a menu action may rebuild the very menu it
// was chosen from.
void renderMenu(const MenuModel &model, QMenu &menu);
// Takes out what renderMenu put in, submenus' entries included: before the
// menu goes, so that the platform lets go of its items.
void clearRenderedMenu(QMenu &menu);

} // namespace orvel
