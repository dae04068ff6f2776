// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// Desktop notifications, fire and forget: no bus or no notification server
// is not an error, and nothing about the outcome is reported.
class Notifier {
public:
    virtual ~Notifier() = default;
    virtual void post(const QString &title, const QString &body) = 0;
};

} // namespace orvel
