// SPDX-License-Identifier: MIT
#include "HUDWindow.h"

#include "SoftShadow.h"
#include "capture/ScreenGeometry.h"
#include "capture/ScreenScale.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace orvel {

namespace {

// Shows the countdown as a window of its own, a panel with a centred label. The constructor
// settles whether there is a shadow, and panelRect() carries the resulting margin into placing,
// text layout and painting. show() works in root pixels and converts to Qt's coordinates only for
// the move; setText() works before or after it. paintPanel() and the text style are static, so
// PanelCountdown draws the same look without this window.
constexpr double shadowBlur = 12;
constexpr double shadowDrop = 3; // light from above: the shadow falls a little lower
constexpr double shadowOpacity = 0.5;

QPainterPath panelShape(const QRectF &panel)
{
    QPainterPath path;
    path.addRoundedRect(panel, HUDWindow::cornerRadius, HUDWindow::cornerRadius);
    return path;
}

} // namespace

HUDWindow::HUDWindow()
    // A tooltip-type window is left alone by the window manager: above normal
    // windows, on every workspace, never given focus.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    , label_(new QLabel(this))
    , shadowed_(platform().capabilities().translucentWindows)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    // The owner holds this object through a unique_ptr, so closing the window must not delete it
    // as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const int margin = shadowed_ ? shadowMargin : 0;
    // width and height are the panel's constants here, hiding QWidget's methods of those names:
    // 320 by 40 becomes 356 by 76 with the shadow margin.
    setFixedSize(width + 2 * margin, height + 2 * margin);
    if (!shadowed_) {
        // Nothing blends the rounded corners: cut them out of the window.
        setMask(QRegion(panelShape(panelRect()).toFillPolygon().toPolygon()));
    }

    label_->setFont(textFont());
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(false);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, textColor());
    label_->setPalette(palette);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(QString());
}

QRect HUDWindow::panelRect() const
{
    const int margin = shadowed_ ? shadowMargin : 0;
    return {margin, margin, width, height};
}

void HUDWindow::show(const QPointF &near)
{
    const std::optional<Screen> screen = screenContaining(near);
    if (!screen)
        return;
    // The screen in root pixels, and how many of them make one of ours there.
    const QRect frame = rootRectFromBottomLeft(screen->frame).toRect();
    const ScreenScale scale = ScreenScale::of(frame);
    const int w = scale.pixels(width);
    const int h = scale.pixels(height);
    // On a 3840 by 2160 screen at the origin with scale 2, the panel is 640 by 80 at (1600, 1840),
    // centred with 240 root pixels below it.
    const QRect panel(frame.x() + (frame.width() - w) / 2, frame.y() + frame.height() - scale.pixels(bottomMargin) - h,
                      w, h);
    placement_ = panel;
    const int margin = scale.pixels(panelRect().x());
    const QRect window = panel.adjusted(-margin, -margin, margin, margin);
    if (scale.screen)
        setScreen(scale.screen);
    // Only the corner is needed: the size was fixed in the constructor, in device-independent
    // pixels.
    move(scale.logicalFromRoot(window).topLeft());
    QWidget::show();
    raise();
}

void HUDWindow::setText(const QString &text)
{
    label_->setText(text);
    const QRect panel = panelRect();
    const int h = label_->sizeHint().height();
    // No layout manages the label, so each new text recentres it by hand: a hint 16 high starts 12
    // below the panel's top.
    label_->setGeometry(panel.x(), panel.y() + (height - h) / 2, width, h);
}

QString HUDWindow::text() const { return label_->text(); }

void HUDWindow::orderOut()
{
    hide();
    placement_.reset();
}

QFont HUDWindow::textFont()
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QColor HUDWindow::textColor() { return {255, 255, 255, 235}; }

void HUDWindow::paintPanel(QPainter &p, const QSize &size, int margin, double ratio, QImage &shadow)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath panel = panelShape(QRectF(margin, margin, width, height));
    if (margin > 0) {
        // Only the ratio is compared, so a cached image must be kept to one size and margin.
        if (shadow.isNull() || shadow.devicePixelRatio() != ratio)
            shadow = softShadow(size, panel.translated(0, shadowDrop), shadowBlur, ratio);
        // Only around the panel: under it the shadow would darken the panel's
        // own translucency.
        QPainterPath around;
        around.addRect(QRectF(QPointF(0, 0), QSizeF(size)));
        // The saved state keeps the clip and the reduced opacity from reaching the panel body
        // drawn below.
        p.save();
        p.setClipPath(around.subtracted(panel));
        p.setOpacity(shadowOpacity);
        p.drawImage(QPointF(0, 0), shadow);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 28, 30, 225));
    p.drawPath(panel);
}

void HUDWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintPanel(p, size(), panelRect().x(), devicePixelRatioF(), shadow_);
}

} // namespace orvel
