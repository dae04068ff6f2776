// SPDX-License-Identifier: MIT
#include "OverlayView.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {

constexpr double dimAlpha = 0.35;
constexpr double highlightAlpha = 0.2;
constexpr double labelAlpha = 0.75;
constexpr double labelPadding = 5;
constexpr double labelGap = 4;       // between the rectangle's bottom and the box
constexpr double labelMinY = 4;      // the box never sinks below this
constexpr double labelRadius = 5;
constexpr int labelPixelSize = 12;

// A canvas of `size` points, drawn from the top left by Qt but laid out
// from the bottom left. Lines and the label are `scale` points to each of
// their device-independent pixels, so they keep their look on a dense screen.
struct Canvas {
    QPainter &p;
    QSizeF size;
    const QImage *backdrop;
    double scale;

    // A line width in whole points, never thinner than one.
    double line(double width) const { return std::max(1.0, std::round(width * scale)); }

    QRectF toWidget(const QRectF &local) const
    {
        return {local.x(), size.height() - local.y() - local.height(), local.width(), local.height()};
    }
    // Whether any of the rectangle lies on this screen. A rectangle of another
    // screen must leave this one alone, which the label's clamp to the bottom
    // edge would otherwise break for screens stacked one above the other.
    bool reaches(const QRectF &local) const
    {
        return local.left() < size.width() && local.right() > 0 && local.top() < size.height() && local.bottom() > 0;
    }
};

// The outline of a rectangle drawn `width` wide just inside it, as a line of
// that width along the rectangle inset by half of it would be, with square
// corners. Filled as a ring, so the corners are as crisp as the sides.
void strokeInside(QPainter &p, const QRectF &widgetRect, const QColor &colour, double width)
{
    if (widgetRect.width() < width || widgetRect.height() < width)
        return; // too small to hold the line
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(widgetRect);
    const QRectF inner = widgetRect.adjusted(width, width, -width, -width);
    if (inner.width() > 0 && inner.height() > 0)
        ring.addRect(inner);
    p.fillPath(ring, colour);
}

void drawLabel(const Canvas &c, const QRectF &r)
{
    if (!c.reaches(r))
        return;
    const QString text = OverlayView::sizeLabel(r);
    const QFont font = OverlayView::labelFont(c.scale);
    const QFontMetricsF metrics(font);
    const QSizeF textSize(metrics.horizontalAdvance(text), metrics.height());
    const QRectF box = c.toWidget(OverlayView::labelBox(r, textSize, c.scale));

    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor::fromRgbF(0, 0, 0, labelAlpha));
    c.p.drawRoundedRect(box, labelRadius * c.scale, labelRadius * c.scale);

    // The text's line sits `labelPadding` inside the box's bottom-left corner.
    const double padding = labelPadding * c.scale;
    c.p.setFont(font);
    c.p.setPen(Qt::white);
    const double lineTop = box.bottom() - padding - textSize.height();
    c.p.drawText(QPointF(box.left() + padding, lineTop + metrics.ascent()), text);
}

void drawSelection(const Canvas &c, const QRectF &r)
{
    c.p.fillRect(QRectF(QPointF(0, 0), c.size), QColor::fromRgbF(0, 0, 0, dimAlpha));

    const QRectF hole = c.toWidget(r);
    c.p.save();
    if (c.backdrop) {
        c.p.setClipRect(hole);
        c.p.setCompositionMode(QPainter::CompositionMode_Source);
        c.p.drawImage(QPointF(0, 0), *c.backdrop);
    } else {
        c.p.setCompositionMode(QPainter::CompositionMode_Clear);
        c.p.fillRect(hole, Qt::transparent);
    }
    c.p.restore();

    strokeInside(c.p, hole, Qt::white, c.line(1));
    drawLabel(c, r);
}

void drawHighlight(const Canvas &c, const QRectF &r)
{
    if (r.isEmpty())
        return;
    const QColor accent = OverlayView::accentColor();
    const QRectF area = c.toWidget(r);
    QColor fill = accent;
    fill.setAlphaF(highlightAlpha);
    c.p.fillRect(area, fill);
    strokeInside(c.p, area, accent, c.line(2));
    drawLabel(c, r);
}

// Whether the ten digits advance alike, so the label does not jitter while
// the numbers change under a drag.
bool hasTabularDigits(const QFont &font)
{
    const QFontMetricsF metrics(font);
    const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
    for (char d = '1'; d <= '9'; ++d)
        if (metrics.horizontalAdvance(QLatin1Char(d)) != zero)
            return false;
    return true;
}

} // namespace

OverlayView::OverlayView(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // Keys reach the program through the view, where the controller watches them.
    setFocusPolicy(Qt::StrongFocus);
}

void OverlayView::setBackdrop(const QImage &backdrop)
{
    backdrop_ = backdrop;
    update();
}

QString OverlayView::sizeLabel(const QRectF &rect)
{
    const auto whole = [](double v) { return QString::number(static_cast<long long>(std::trunc(v))); };
    return whole(rect.width()) + QStringLiteral(" \u00d7 ") + whole(rect.height());
}

QRectF OverlayView::labelBox(const QRectF &rect, const QSizeF &textSize, double scale)
{
    const double tw = textSize.width();
    const double th = textSize.height();
    const double padding = labelPadding * scale;
    const double x = rect.center().x() - tw / 2 - padding;
    const double y = std::max(rect.y() - th - 2 * padding - labelGap * scale, labelMinY * scale);
    return {x, y, tw + 2 * padding, th + 2 * padding};
}

QFont OverlayView::labelFont(double scale)
{
    const int pixelSize = std::max(1, int(std::lround(labelPixelSize * scale)));
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::DemiBold);
    if (hasTabularDigits(font))
        return font;
    // Qt cannot ask a font for its tabular figures; take the fixed-pitch face.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(pixelSize);
    fixed.setWeight(QFont::DemiBold);
    return fixed;
}

QColor OverlayView::accentColor()
{
    QColor accent = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    accent.setAlpha(255);
    return accent;
}

void OverlayView::paint(QPainter &painter, const QSize &size, const OverlayState &state, QPointF screenOrigin,
                        const QImage *backdrop, double scale)
{
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const Canvas canvas{painter, QSizeF(size), backdrop, scale};
    if (backdrop) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), *backdrop);
        painter.restore();
    }
    const QPointF offset(-screenOrigin.x(), -screenOrigin.y());
    if (state.isDragging && state.selection)
        drawSelection(canvas, state.selection->normalized().translated(offset));
    else if (state.hoveredWindow)
        drawHighlight(canvas, state.hoveredWindow->normalized().translated(offset));
    // Otherwise the screen stays as it is: nothing is dimmed while no window is under the pointer.
    painter.restore();
}

void OverlayView::paintEvent(QPaintEvent *)
{
    // One point is one X pixel; undo Qt's device-pixel scaling, if any, and
    // draw lines and label at the screen's scale instead.
    const qreal ratio = devicePixelRatioF();
    QPainter painter(this);
    painter.scale(1 / ratio, 1 / ratio);
    paint(painter, (QSizeF(size()) * ratio).toSize(), state, screenOrigin, backdrop_.isNull() ? nullptr : &backdrop_,
          ratio);
}

QPointF OverlayView::globalPoint(const QMouseEvent &event) const
{
    // With the pointer grabbed, events from the other screens arrive here too,
    // outside the widget; the same arithmetic places them correctly.
    const qreal ratio = devicePixelRatioF();
    const QPointF px = event.position() * ratio;
    return {screenOrigin.x() + px.x(), screenOrigin.y() + height() * ratio - px.y()};
}

void OverlayView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!delegate)
        return;
    if (event->buttons() & Qt::LeftButton)
        delegate->overlayMouseDragged(globalPoint(*event));
    else if (event->buttons() == Qt::NoButton)
        delegate->overlayMouseMoved(globalPoint(*event));
}

void OverlayView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!delegate)
        return;
    if (event->button() == Qt::LeftButton)
        delegate->overlayMouseDown(globalPoint(*event));
    else if (event->button() == Qt::RightButton)
        delegate->overlayCancel();
}

void OverlayView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (delegate && event->button() == Qt::LeftButton)
        delegate->overlayMouseUp(globalPoint(*event));
}

} // namespace orvel
