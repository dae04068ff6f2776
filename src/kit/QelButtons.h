// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QPushButton;

namespace orvel {

// The kit's two button looks, for any push button. They follow the button's
// own enabled and pressed states.

// The one main action of a view: accent background, large semibold label.
class QelPrimary {
public:
    static void apply(QPushButton *button);
    static QString styleSheet();
};

// Secondary actions: panel background with a hairline border, small label.
class QelQuiet {
public:
    static void apply(QPushButton *button);
    static QString styleSheet();
};

} // namespace orvel
