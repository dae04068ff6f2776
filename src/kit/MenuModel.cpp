// SPDX-License-Identifier: MIT
#include "MenuModel.h"

#include "core/ModifierFlags.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

namespace orvel {

MenuItem MenuItem::separatorItem()
{
    MenuItem item;
    item.separator = true;
    return item;
}

MenuItem MenuItem::infoItem(const QString &text)
{
    MenuItem item;
    item.title = text;
    item.enabled = false;
    item.info = true;
    return item;
}

namespace {

// Marks the submenus this file made, so a rebuild releases them and nothing else.
constexpr char renderedProperty[] = "orvelRenderedMenu";

// A literal '&' in a title is not a mnemonic marker.
QString menuText(const QString &title)
{
    QString text = title;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

// An entry's keys are shown, not claimed: a tray menu belongs to no window
// whose shortcuts they could be, and Qt would write them its own way
// ("Meta+Ctrl+Alt+4"). Text after a tab is what menus show in their shortcut
// column, here as the desktop writes shortcuts: Ctrl+Alt+Super+4.
QString entryText(const MenuItem &item)
{
    QString text = menuText(item.title);
    if (!item.keyEquivalent.isEmpty())
        text += QLatin1Char('\t') + modifierGlyphs(item.keyModifiers) + menuText(item.keyEquivalent.toUpper());
    return text;
}

QAction *infoAction(const MenuItem &item, QMenu &menu)
{
    auto *action = new QWidgetAction(&menu);
    // Menus exported over D-Bus cannot show the label and fall back to the text.
    action->setText(menuText(item.title));
    auto *label = new QLabel(item.title);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(14, 3, 14, 3);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, menu.palette().color(QPalette::Disabled, QPalette::WindowText));
    label->setPalette(palette);
    action->setDefaultWidget(label);
    action->setEnabled(false);
    return action;
}

void fill(QMenu &menu, const std::vector<MenuItem> &items)
{
    for (const MenuItem &item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        if (item.info) {
            menu.addAction(infoAction(item, menu));
            continue;
        }
        QAction *action = nullptr;
        if (!item.submenu.empty()) {
            auto *submenu = new QMenu(menuText(item.title), &menu);
            submenu->setProperty(renderedProperty, true);
            fill(*submenu, item.submenu);
            action = submenu->menuAction();
            menu.addAction(action);
        } else {
            action = menu.addAction(entryText(item));
        }
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setData(item.tag);
        if (!item.iconName.isEmpty())
            action->setIcon(QIcon::fromTheme(item.iconName));
        if (item.action) {
            QObject::connect(action, &QAction::triggered, action, [run = item.action] { run(); });
        }
    }
}

} // namespace

void clearRenderedMenu(QMenu &menu)
{
    // An action of the old menu may be the one running this rebuild, so the old
    // entries are detached now and deleted once control is back in the loop.
    // Detached, submenus' entries too: Qt lets go of an entry's platform item
    // (a D-Bus menu item where a StatusNotifier tray shows the menu) when the
    // entry leaves its menu, never when the menu itself goes.
    const QList<QAction *> old = menu.actions();
    for (QAction *action : old) {
        menu.removeAction(action);
        if (action->parent() == &menu)
            action->deleteLater();
    }
    for (QMenu *submenu : menu.findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) {
        if (submenu->property(renderedProperty).toBool()) {
            clearRenderedMenu(*submenu);
            submenu->deleteLater();
        }
    }
}

void renderMenu(const MenuModel &model, QMenu &menu)
{
    clearRenderedMenu(menu);
    fill(menu, model.items);
}

} // namespace orvel
