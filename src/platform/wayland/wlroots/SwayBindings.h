// SPDX-License-Identifier: MIT
#pragma once

#include "core/Shortcut.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

namespace orvel {

// The keys a sway config binds to `orvel capture-interactive` and
// `orvel capture-screen`, as Linux desktops write them ("Ctrl+Alt+Super+4",
// modifiers in the user's language): the bindsym and bindcode lines outside
// modes, alone or in a bindsym block, with the config's `set` variables
// substituted. `include` gives the texts of the files an include line names
// (its argument, variables substituted); the first binding of a command wins.
std::map<ShortcutSlot, QString> orvelBindingsInSwayConfig(const QString &config,
                                                          const std::function<QStringList(const QString &)> &include);

} // namespace orvel
