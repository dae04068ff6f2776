// SPDX-License-Identifier: MIT
#pragma once

#include "platform/LoginItem.h"

#include <QCoreApplication>

namespace orvel {

// Launch at login as an entry of the user's XDG autostart folder,
// $XDG_CONFIG_HOME/autostart/<id>.desktop.
//
// Only an entry that Orvel wrote counts as its own: a file the user put there
// under the same name (typically a Hidden=true override of a system-wide
// entry) is never removed, and it never reads as enabled.
class XdgAutostartItem final : public LoginItem {
public:
    // id names the entry and the installed icon; executable is what the entry starts.
    explicit XdgAutostartItem(QString id = QStringLiteral("org.orvel.Orvel"),
                              QString executable = QCoreApplication::applicationFilePath());

    bool isEnabled() override;
    std::optional<QString> setEnabled(bool enabled) override;

    QString entryPath() const { return entryPath_; }

private:
    std::optional<QString> enable();
    std::optional<QString> disable();

    QString id_;
    QString executable_;
    QString folder_;
    QString entryPath_;
};

} // namespace orvel
