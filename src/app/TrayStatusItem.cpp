// SPDX-License-Identifier: MIT
#include "TrayStatusItem.h"

#include "platform/Platform.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>

namespace orvel {

TrayStatusItem::TrayStatusItem()
{
    tray_.setToolTip(QStringLiteral("Orvel"));
    tray_.setContextMenu(&menu_);
    // A left click opens the menu too: it is the program's whole interface.
    QObject::connect(&tray_, &QSystemTrayIcon::activated, &menu_, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            menu_.popup(QCursor::pos());
    });
    setSymbol(idle);
    // Where no tray answers now and none is looked for later, showing the
    // icon only makes Qt complain; the program runs without it.
    if (QSystemTrayIcon::isSystemTrayAvailable() || platform().capabilities().trayAppearsLater)
        tray_.show();
}

// The entries leave before the menu goes (see clearRenderedMenu).
TrayStatusItem::~TrayStatusItem() { clearRenderedMenu(menu_); }

namespace {

QPixmap renderSymbol(const QByteArray &svg, const QColor &color, int side)
{
    // Symbolic drawings use currentColor; fill it in.
    QByteArray tinted = svg;
    tinted.replace("currentColor", color.name().toLatin1());
    QSvgRenderer renderer(tinted);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(1, 1, side - 2, side - 2));
    return pixmap;
}

} // namespace

QIcon TrayStatusItem::symbolIcon(const QString &name, const QColor &color)
{
    QFile file(QStringLiteral(":/orvel/symbols/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray svg = file.readAll();
    // The panel's colour is unknown: a thin contrasting halo keeps the symbol
    // readable on light and dark panels alike.
    const QColor halo = color.lightness() > 128 ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 150);
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64}) {
        const QPixmap shade = renderSymbol(svg, halo, side);
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        for (const QPoint offset : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
            painter.drawPixmap(offset, shade);
        painter.drawPixmap(0, 0, renderSymbol(svg, color, side));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void TrayStatusItem::setSymbol(const QString &name)
{
    // Panels are dark far more often than not; a light palette's text colour
    // would vanish there, so only a dark window colour picks it.
    const QPalette palette = QGuiApplication::palette();
    const QColor tint = palette.color(QPalette::Window).lightness() < 128 ? palette.color(QPalette::WindowText)
                                                                          : QColor(0xf0, 0xf0, 0xf0);
    tray_.setIcon(symbolIcon(name, tint));
}

void TrayStatusItem::setMenu(const MenuModel &menu) { renderMenu(menu, menu_); }

} // namespace orvel
