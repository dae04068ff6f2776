// SPDX-License-Identifier: MIT
#pragma once

#include "OverlayState.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QWidget>

class QPainter;

namespace orvel {

// The content of one overlay window. It draws the state the controller gives
// it and reports the mouse to its delegate as points of the bottom-left space.
//
// Its drawing is laid out in local bottom-left coordinates, in points (X
// pixels): the view spans (0, 0, screen width, screen height) and a global
// point g is the local point g - screenOrigin. Qt lays the widget out from the
// top left, so every rectangle is flipped just before it is drawn.
class OverlayView final : public QWidget {
    Q_OBJECT
public:
    explicit OverlayView(QWidget *parent = nullptr);

    // Receives the mouse; not owned, and events are dropped while it is null.
    OverlayViewDelegate *delegate = nullptr;
    // What to draw; call update() after changing it.
    OverlayState state;
    // The origin of this view's screen in the bottom-left space.
    QPointF screenOrigin;

    // The picture of the screen painted under the drawing when no compositing
    // manager can show the live screen through the window; null otherwise.
    void setBackdrop(const QImage &backdrop);
    const QImage &backdrop() const { return backdrop_; }

    // Draws `state` on a canvas of `size` points whose top-left is the view's
    // top-left. With a backdrop, the backdrop is painted first and shows
    // through wherever the drawing leaves the screen clear; without one those
    // places are cleared to full transparency. `scale` is the screen's device
    // pixels per device-independent pixel: lines and the label grow with it.
    static void paint(QPainter &painter, const QSize &size, const OverlayState &state, QPointF screenOrigin,
                      const QImage *backdrop, double scale = 1);
    // "W × H" in whole points, fractions dropped.
    static QString sizeLabel(const QRectF &rect);
    // The size label's box in local bottom-left coordinates, for a text of
    // `textSize` at the screen's `scale`.
    static QRectF labelBox(const QRectF &rect, const QSizeF &textSize, double scale = 1);
    static QFont labelFont(double scale = 1);
    // The highlight colour: the desktop theme's selection colour.
    static QColor accentColor();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointF globalPoint(const QMouseEvent &event) const;

    QImage backdrop_;
};

} // namespace orvel
