// SPDX-License-Identifier: MIT
#include "PanelCountdown.h"

#include "HUDWindow.h"
#include "capture/ScreenGeometry.h"

#include <QPainter>

namespace orvel {

// Paints the countdown into an image and hands it to a FloatingPanel, which puts it on the screen.
// scale_ holds a value only between a successful place() and orderOut(), and it gates painting:
// text set outside that span is just stored, and the next successful show() draws it.
PanelCountdown::PanelCountdown(std::unique_ptr<FloatingPanel> panel, bool shadowed)
    : panel_(std::move(panel)), shadowed_(shadowed)
{
}

int PanelCountdown::margin() const { return shadowed_ ? HUDWindow::shadowMargin : 0; }

void PanelCountdown::show(const QPointF &near)
{
    const std::optional<Screen> screen = screenContaining(near);
    if (!screen)
        return;
    // The desktop places the panel on its output; the screen's centre names it.
    const QPoint centre = rootRectFromBottomLeft(screen->frame).toRect().center();
    const int m = margin();
    // The window's margin is taken off the bottom distance, 120 - 18 = 102 with a shadow, so the
    // panel itself stays 120 up either way.
    scale_ = panel_->place(RootPoint{centre.x(), centre.y()},
                           QSize(HUDWindow::width + 2 * m, HUDWindow::height + 2 * m), HUDWindow::bottomMargin - m);
    if (scale_)
        repaint();
}

void PanelCountdown::setText(const QString &text)
{
    // Called at every tick; the picture changes once a second.
    if (text == text_)
        return;
    text_ = text;
    if (scale_)
        repaint();
}

void PanelCountdown::orderOut()
{
    panel_->hide();
    scale_.reset();
}

// Callers check scale_ first, since it is dereferenced here.
void PanelCountdown::repaint() { panel_->show(picture(text_, *scale_, shadowed_, shadow_)); }

QImage PanelCountdown::picture(const QString &text, int scale, bool shadowed, QImage &shadow)
{
    const int m = shadowed ? HUDWindow::shadowMargin : 0;
    const QSize size(HUDWindow::width + 2 * m, HUDWindow::height + 2 * m);
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage starts with undefined pixels, and the painting leaves the corners untouched.
    image.fill(Qt::transparent);
    QPainter p(&image);
    HUDWindow::paintPanel(p, size, m, scale, shadow);
    p.setFont(HUDWindow::textFont());
    p.setPen(HUDWindow::textColor());
    p.drawText(QRectF(m, m, HUDWindow::width, HUDWindow::height), Qt::AlignCenter | Qt::TextSingleLine, text);
    return image;
}

} // namespace orvel
