// SPDX-License-Identifier: MIT
#pragma once

#include "platform/HotkeyRegistrar.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace orvel {

// GNOME before its shortcut portal binds no keys for programs: the user adds
// custom shortcuts in Settings → Keyboard that run Orvel's commands.
// Registers nothing, and reads those shortcuts (GNOME's settings, through
// its own gsettings tool) to say which keys run which capture.
class GnomeCustomShortcuts final : public HotkeyRegistrar {
public:
    void setPressHandler(std::function<void(std::uint32_t)>) override {}
    bool registerHotkey(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    void unregisterHotkey(std::uint32_t) override {}
    // Read afresh each time: the user may have changed them since.
    std::optional<DesktopKeys> desktopKeys() override;
};

// The strings of a GVariant's text form ("['/a/', '/b/']", "'orvel x'",
// "@as []"), unescaped, in order.
QStringList gvariantStrings(const QString &text);

// A GNOME accelerator ("<Primary><Alt><Super>4") as Linux desktops write
// it ("Ctrl+Alt+Super+4", modifiers in the user's language); empty for an
// empty or disabled one.
QString shownAccelerator(const QString &accelerator);

// The keys each capture's command is bound to, from custom shortcuts given
// as (command, binding) pairs; the first one of a command wins.
std::map<ShortcutSlot, QString> orvelBindingsInGnomeShortcuts(const std::vector<std::pair<QString, QString>> &shortcuts);

} // namespace orvel
