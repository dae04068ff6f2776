// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

namespace orvel {

// Desktop notifications, fire and forget: no bus or no notification server
// is not an error, and nothing about the outcome is reported.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void post(const QString &title, const QString &body) = 0;
    // Takes Orvel's last notification off the screen, one still on its way
    // included, then runs `then` on the main thread once the desktop has
    // let it go (or did not answer in a moment), so that a capture taken
    // then does not show it. `then` runs exactly once.
    virtual void withdraw(std::function<void()> then) = 0;
};

} // namespace orvel
