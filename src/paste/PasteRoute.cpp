// SPDX-License-Identifier: MIT
#include "PasteRoute.h"

#include <array>

namespace orvel {

namespace {

struct Terminal {
    const char *name; // window class, instance or application id, in lower case
    PasteRoute route;
};

constexpr PasteRoute clipboardKeys{PasteKey::controlShiftV, false};
constexpr PasteRoute primaryKeys{PasteKey::shiftInsert, true};

// Terminal emulators, where Ctrl+V is quoted-insert for the shell. Those of
// the xterm family bind no key to the clipboard by default: Shift+Insert
// pastes their primary selection. Add a terminal here and every desktop
// backend recognises it.
constexpr std::array terminals{
    Terminal{"xterm", primaryKeys},
    Terminal{"uxterm", primaryKeys},
    Terminal{"urxvt", primaryKeys},
    Terminal{"rxvt", primaryKeys},
    Terminal{"eterm", primaryKeys},
    Terminal{"aterm", primaryKeys},
    Terminal{"gnome-terminal", clipboardKeys},
    Terminal{"gnome-terminal-server", clipboardKeys},
    Terminal{"org.gnome.terminal", clipboardKeys},
    Terminal{"org.gnome.console", clipboardKeys},
    Terminal{"kgx", clipboardKeys},
    Terminal{"konsole", clipboardKeys},
    Terminal{"org.kde.konsole", clipboardKeys},
    Terminal{"xfce4-terminal", clipboardKeys},
    Terminal{"mate-terminal", clipboardKeys},
    Terminal{"lxterminal", clipboardKeys},
    Terminal{"qterminal", clipboardKeys},
    Terminal{"tilix", clipboardKeys},
    Terminal{"com.gexperts.tilix", clipboardKeys},
    Terminal{"terminator", clipboardKeys},
    Terminal{"alacritty", clipboardKeys},
    Terminal{"kitty", clipboardKeys},
    Terminal{"org.wezfurlong.wezterm", clipboardKeys},
    Terminal{"wezterm", clipboardKeys},
    Terminal{"foot", clipboardKeys},
    Terminal{"footclient", clipboardKeys},
    Terminal{"st", clipboardKeys},
    Terminal{"st-256color", clipboardKeys},
    Terminal{"sakura", clipboardKeys},
    Terminal{"terminology", clipboardKeys},
    Terminal{"guake", clipboardKeys},
    Terminal{"tilda", clipboardKeys},
    Terminal{"yakuake", clipboardKeys},
    Terminal{"cool-retro-term", clipboardKeys},
    Terminal{"ghostty", clipboardKeys},
    Terminal{"com.mitchellh.ghostty", clipboardKeys},
};

const Terminal *terminalOf(const QStringList &programNames)
{
    for (const QString &name : programNames)
        for (const Terminal &t : terminals)
            if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
                return &t;
    return nullptr;
}

} // namespace

bool isTerminal(const QStringList &programNames) { return terminalOf(programNames) != nullptr; }

std::optional<PasteRoute> pasteRouteFor(const QStringList &programNames, PasteMode mode)
{
    const Terminal *terminal = terminalOf(programNames);
    if (!terminal)
        return PasteRoute{};
    if (mode != PasteMode::path)
        return std::nullopt;
    return terminal->route;
}

} // namespace orvel
