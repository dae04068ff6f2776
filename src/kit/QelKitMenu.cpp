// SPDX-License-Identifier: MIT
#include "QelKitMenu.h"

#include "QelKit.h"
#include "QelMenuTarget.h"
#include "core/Localization.h"
#include "core/ModifierFlags.h"

namespace orvel {

namespace {

// Builds the kit's menu block as plain items whose actions lead to QelMenuTarget. Each action
// keeps a pointer to a member function and looks up the shared target when clicked, so building
// the menu does not create the target.
MenuItem entry(const QString &title, void (QelMenuTarget::*action)())
{
    MenuItem item;
    item.title = title;
    item.action = [action] { (QelMenuTarget::shared().*action)(); };
    return item;
}

} // namespace

void appendKitItems(MenuModel &menu)
{
    // Read once per build, so the about and quit titles carry the same name.
    const QString name = kitDisplayName();
    std::vector<MenuItem> &items = menu.items;

    items.push_back(MenuItem::separatorItem());
    MenuItem about = entry(localized(QStringLiteral("À propos de "), QStringLiteral("About ")) + name,
                           &QelMenuTarget::about);
    // Set before push_back(), which stores a copy; a later change to about would not reach the
    // menu.
    about.iconName = QStringLiteral("help-about");
    items.push_back(about);
    items.push_back(entry(localized(QStringLiteral("Rechercher les mises à jour…"), QStringLiteral("Check for Updates…")),
                          &QelMenuTarget::updates));
    items.push_back(MenuItem::separatorItem());

    // The closing separator belongs to this branch: without a hook, the one added above already
    // stands before quit, and a second would leave two in a row.
    if (hasKitSettingsHook()) {
        MenuItem settings = entry(kitSettingsEntryTitle(), &QelMenuTarget::settings);
        settings.iconName = QStringLiteral("preferences-system");
        items.push_back(settings);
        items.push_back(MenuItem::separatorItem());
    }

    MenuItem quit = entry(localized(QStringLiteral("Quitter "), QStringLiteral("Quit ")) + name, &QelMenuTarget::quit);
    // No key equivalents: a tray menu has no application whose shortcuts
    // they could be, so shown keys would do nothing and reach other programs.
    quit.iconName = QStringLiteral("application-exit");
    items.push_back(quit);
}

QString kitSettingsEntryTitle() { return localized(QStringLiteral("Réglages…"), QStringLiteral("Settings…")); }

} // namespace orvel
