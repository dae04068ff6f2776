#include "HUDWindow.h"

#include "capture/ScreenGeometry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace orvel {

HUDWindow::HUDWindow()
    // A tooltip-type window is left alone by the window manager: above normal
    // windows, on every workspace, never given focus.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
    , label_(new QLabel(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(width, height);
    // Rounded corners even without a compositing manager to blend them.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width, height), cornerRadius, cornerRadius);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    QFont font = label_->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    label_->setFont(font);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(false);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 235));
    label_->setPalette(palette);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setText(QString());
}

void HUDWindow::show(const QPointF &near)
{
    const std::optional<Screen> screen = screenContaining(near);
    if (!screen)
        return;
    const QRectF f = screen->frame;
    const QRectF bottomLeft(f.center().x() - width / 2.0, f.top() + bottomMargin, width, height);
    const QRectF root = rootRectFromBottomLeft(bottomLeft);
    placement_ = root.toRect();
    // Qt lays windows out in device-independent pixels; undo its scaling.
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    move(QPoint(int(root.x() / ratio), int(root.y() / ratio)));
    QWidget::show();
    raise();
}

void HUDWindow::setText(const QString &text)
{
    label_->setText(text);
    const int h = label_->sizeHint().height();
    label_->setGeometry(0, (height - h) / 2, width, h);
}

QString HUDWindow::text() const { return label_->text(); }

void HUDWindow::orderOut()
{
    hide();
    placement_.reset();
}

void HUDWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 28, 30, 225));
    p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
}

} // namespace orvel
