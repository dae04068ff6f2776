// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace orvel {

// Starting Orvel when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    virtual bool isEnabled() = 0;
    // Nothing on success, else a message for the user.
    virtual std::optional<QString> setEnabled(bool enabled) = 0;
};

} // namespace orvel
