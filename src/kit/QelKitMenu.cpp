// SPDX-License-Identifier: MIT
#include "QelKitMenu.h"

#include "QelKit.h"
#include "QelMenuTarget.h"
#include "core/ModifierFlags.h"

#include <QCoreApplication>

namespace orvel {

namespace {
// The translators' context of the menu entries every app of the kit has.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QelKitMenu)
};
} // namespace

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
    const QString name = kitDisplayName();
    std::vector<MenuItem> &items = menu.items;

    items.push_back(MenuItem::separatorItem());
    //: %1 is the app's name, Orvel
    MenuItem about = entry(Texts::tr("About %1").arg(name), &QelMenuTarget::about);
    about.iconName = QStringLiteral("help-about");
    items.push_back(about);
    items.push_back(entry(Texts::tr("Check for Updates…"), &QelMenuTarget::updates));
    items.push_back(MenuItem::separatorItem());

    if (hasKitSettingsHook()) {
        MenuItem settings = entry(kitSettingsEntryTitle(), &QelMenuTarget::settings);
        settings.iconName = QStringLiteral("preferences-system");
        items.push_back(settings);
        items.push_back(MenuItem::separatorItem());
    }

    //: %1 is the app's name, Orvel
    MenuItem quit = entry(Texts::tr("Quit %1").arg(name), &QelMenuTarget::quit);
    // No key equivalents: a tray menu has no application whose shortcuts
    // they could be, so shown keys would do nothing and reach other programs.
    quit.iconName = QStringLiteral("application-exit");
    items.push_back(quit);
}

QString kitSettingsEntryTitle()
{
    //: The menu entry that opens the settings window
    return Texts::tr("Settings…");
}

} // namespace orvel
