// SPDX-License-Identifier: MIT
#include "QelPalette.h"

#include <QWidget>

namespace orvel {

namespace {

// Defines the kit's colours and turns them into a widget palette or style-sheet text. Hairline and
// the three text shades are white at different opacities, so they take on some of whatever lies
// behind them, while background, panel and accent are opaque.
QColor white(qreal opacity) { return QColor::fromRgbF(1, 1, 1, opacity); }

} // namespace

QColor QelPalette::background() { return QColor::fromRgbF(0.059f, 0.067f, 0.09f); }
QColor QelPalette::panel() { return QColor::fromRgbF(0.13f, 0.145f, 0.192f); }
QColor QelPalette::accent() { return QColor::fromRgbF(0.58f, 0.52f, 1.0f); }
QColor QelPalette::hairline() { return white(0.07); }
QColor QelPalette::strongText() { return white(0.93); }
QColor QelPalette::softText() { return white(0.6); }
QColor QelPalette::faintText() { return white(0.36); }

QPalette QelPalette::widgetPalette()
{
    QPalette p;
    const QColor bg = background();
    const QColor field = panel();
    // Opaque shades for the styles that draw bevels and frames with them.
    const QColor raised = field.lighter(130);
    // setColor() without a group sets the active, inactive and disabled colours alike.
    p.setColor(QPalette::Window, bg);
    p.setColor(QPalette::WindowText, strongText());
    p.setColor(QPalette::Base, field);
    p.setColor(QPalette::AlternateBase, field.lighter(110));
    p.setColor(QPalette::Text, strongText());
    p.setColor(QPalette::PlaceholderText, faintText());
    p.setColor(QPalette::Button, field);
    p.setColor(QPalette::ButtonText, strongText());
    p.setColor(QPalette::BrightText, Qt::white);
    // lighter(130) multiplies the HSV value by 1.3, taking the panel's 0.192 to about 0.25.
    p.setColor(QPalette::Light, raised);
    p.setColor(QPalette::Midlight, field.lighter(115));
    p.setColor(QPalette::Mid, field.darker(120));
    p.setColor(QPalette::Dark, bg.darker(130));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, accent());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, accent());
    p.setColor(QPalette::LinkVisited, accent());
    p.setColor(QPalette::ToolTipBase, field);
    p.setColor(QPalette::ToolTipText, strongText());
    // Must follow the calls above, which would otherwise overwrite the disabled group with the
    // strong text colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, faintText());
    return p;
}

void QelPalette::apply(QWidget *widget)
{
    widget->setPalette(widgetPalette());
    // Qt does not fill an ordinary child widget by itself; without this the parent would show
    // through instead of the Window colour.
    widget->setAutoFillBackground(true);
}

QString QelPalette::css(const QColor &color)
{
    // Alpha is written as a fraction with three decimals and a point in any locale: hairline()
    // gives "rgba(255, 255, 255, 0.070)".
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(QString::number(color.alphaF(), 'f', 3));
}

} // namespace orvel
