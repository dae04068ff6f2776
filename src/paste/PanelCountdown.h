// SPDX-License-Identifier: MIT
#pragma once

#include "CountdownDisplay.h"
#include "platform/FloatingPanel.h"

#include <QImage>

#include <memory>
#include <optional>

namespace orvel {

// The countdown where the desktop keeps pictures of Orvel's own above its
// windows (a FloatingPanel) and would not keep an ordinary window there: the
// same panel as HUDWindow, painted by Orvel and handed to the desktop at
// each change of its text.
class PanelCountdown final : public CountdownDisplay {
public:
    explicit PanelCountdown(std::unique_ptr<FloatingPanel> panel, bool shadowed);
    void show(const QPointF &near) override;
    void setText(const QString &text) override;
    void orderOut() override;

    // The countdown as it is shown, `scale` device pixels to each of the
    // desktop's; with a shadow, the panel sits HUDWindow::shadowMargin in.
    static QImage picture(const QString &text, int scale, bool shadowed, QImage &shadow);

private:
    void repaint();
    int margin() const;

    std::unique_ptr<FloatingPanel> panel_;
    bool shadowed_ = false;
    QString text_;
    std::optional<int> scale_; // once placed
    QImage shadow_;
};

} // namespace orvel
