// SPDX-License-Identifier: MIT
#pragma once

#include <QPointF>
#include <QString>

#include <functional>
#include <memory>

namespace orvel {

// What the paste armer needs of its countdown window: one per wait.
class CountdownDisplay {
public:
    virtual ~CountdownDisplay() = default;
    // Places the window on the screen holding the point (bottom-left space)
    // and shows it without taking focus; with no screen it stays hidden.
    virtual void show(const QPointF &near) = 0;
    virtual void setText(const QString &text) = 0;
    virtual void orderOut() = 0;
};

using CountdownFactory = std::function<std::unique_ptr<CountdownDisplay>()>;

} // namespace orvel
