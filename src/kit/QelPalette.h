// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace orvel {

// The kit's fixed dark colours (sRGB).
class QelPalette {
public:
    static QColor background(); // windows and the settings shell
    static QColor panel();      // selected tab, quiet buttons
    static QColor accent();     // tint, links, primary buttons
    static QColor hairline();   // rules and quiet-button borders
    static QColor strongText();
    static QColor softText();
    static QColor faintText();

    // A widget palette over these colours, so that ordinary widgets placed in
    // the kit's windows read as dark too.
    static QPalette widgetPalette();
    // Gives a widget (and the children that inherit it) that palette and paints
    // its background.
    static void apply(QWidget *widget);

    // The colour as a style-sheet value: rgba(r, g, b, a).
    static QString css(const QColor &color);
};

} // namespace orvel
