// SPDX-License-Identifier: MIT
#include "QelButtons.h"

#include "QelPalette.h"

#include <QPushButton>

namespace orvel {

namespace {

QString withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return QelPalette::css(color);
}

void applyTo(QPushButton *button, const QString &sheet)
{
    button->setStyleSheet(sheet);
    // A style-sheet button still grows a default-button frame when it is the
    // default of a dialog; these looks have none.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
}

} // namespace

QString QelPrimary::styleSheet()
{
    const QColor accent = QelPalette::accent();
    // The disabled rule comes last: a disabled button looks the same pressed or not.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: none; border-radius: 10px;"
                          " padding: 11px 22px; font-size: 14px; font-weight: 600; }\n"
                          "QPushButton:pressed { background-color: %3; }\n"
                          "QPushButton:disabled { background-color: %4; color: %5; }")
        .arg(withOpacity(accent, 1), withOpacity(Qt::white, 1), withOpacity(accent, 0.75),
             withOpacity(accent, 0.35), withOpacity(Qt::white, 0.6));
}

QString QelQuiet::styleSheet()
{
    const QColor panel = QelPalette::panel();
    // The border is drawn on the edge of the background, inside the padding, so
    // the label still sits 6 × 10 from the outer edge.
    return QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid %3; border-radius: 7px;"
                          " padding: 5px 9px; font-size: 12px; font-weight: 500; }\n"
                          "QPushButton:pressed { background-color: %4; }\n"
                          "QPushButton:disabled { color: %5; }")
        .arg(withOpacity(panel, 1), QelPalette::css(QelPalette::strongText()), QelPalette::css(QelPalette::hairline()),
             withOpacity(panel, 0.6), QelPalette::css(QelPalette::faintText()));
}

void QelPrimary::apply(QPushButton *button) { applyTo(button, styleSheet()); }

void QelQuiet::apply(QPushButton *button) { applyTo(button, styleSheet()); }

} // namespace orvel
