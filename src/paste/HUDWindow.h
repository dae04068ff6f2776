// SPDX-License-Identifier: MIT
#pragma once

#include "CountdownDisplay.h"

#include <optional>

#include <QImage>
#include <QWidget>

class QLabel;
class QPainter;

namespace orvel {

// The countdown window: a small dark rounded panel near the bottom of the
// screen under the pointer. It never takes focus and lets every click through
// to the window underneath, since that click is the one it asks for.
//
// Its sizes are in device-independent pixels: on a screen scaled by two it
// covers twice as many screen pixels, and is placed with that in mind.
class HUDWindow final : public QWidget, public CountdownDisplay {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 40;
    static constexpr int cornerRadius = 10;
    static constexpr int bottomMargin = 120;
    // Room around the panel for its shadow, when it casts one.
    static constexpr int shadowMargin = 18;

    // Casts a soft shadow when the desktop blends translucent windows (a
    // compositing manager runs); otherwise the window is the panel's shape.
    HUDWindow();
    void show(const QPointF &near) override;
    void setText(const QString &text) override;
    void orderOut() override;

    QString text() const;
    // The panel's look on a window of `size` whose panel sits `margin` in
    // from each edge: its shadow in that margin (none with 0) and its dark
    // rounded body; `shadow` keeps the blurred shape between calls.
    // Shared with the countdowns the desktop shows for Orvel.
    static void paintPanel(QPainter &p, const QSize &size, int margin, double ratio, QImage &shadow);
    // The label's font and colour.
    static QFont textFont();
    static QColor textColor();
    bool castsShadow() const { return shadowed_; }
    // Where show() put the panel, in root pixels; nothing while hidden.
    std::optional<QRect> placement() const { return placement_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The panel within the window.
    QRect panelRect() const;

    QLabel *label_;
    bool shadowed_ = false;
    QImage shadow_;
    std::optional<QRect> placement_;
};

} // namespace orvel
