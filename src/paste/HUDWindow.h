#pragma once

#include "CountdownDisplay.h"

#include <optional>

#include <QWidget>

class QLabel;

namespace orvel {

// The countdown window: a small dark rounded panel near the bottom of the
// screen under the pointer. It never takes focus and lets every click through
// to the window underneath, since that click is the one it asks for.
class HUDWindow final : public QWidget, public CountdownDisplay {
    Q_OBJECT
public:
    static constexpr int width = 320;
    static constexpr int height = 40;
    static constexpr int cornerRadius = 10;
    static constexpr int bottomMargin = 120;

    HUDWindow();
    void show(const QPointF &near) override;
    void setText(const QString &text) override;
    void orderOut() override;

    QString text() const;
    // Where show() put the window, in root pixels; nothing while hidden.
    std::optional<QRect> placement() const { return placement_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *label_;
    std::optional<QRect> placement_;
};

} // namespace orvel
