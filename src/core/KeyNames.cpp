// SPDX-License-Identifier: MIT
#include "KeyNames.h"

#include "Localization.h"
#include "VirtualKeyMap.h"

#include <atomic>

namespace orvel {

namespace {
// Read from the capture worker as well as the main thread.
std::atomic<LayoutLabelLookup> layoutLabel{nullptr};
} // namespace

// Builds a new table on each call, so either language can be asked for whatever the run's own
// language is.
KeyNameTable specialKeyNames(bool french)
{
    // The literals hold accented letters, so they are decoded explicitly as UTF-8.
    const auto name = [french](const char *fr, const char *en) {
        return QString::fromUtf8(french ? fr : en);
    };
    KeyNameTable names{
        {49, name("Espace", "Space")},
        {36, name("Entrée", "Return")},
        {48, name("Tab", "Tab")},
        {51, name("Retour arrière", "Backspace")},
        {117, name("Suppr", "Delete")},
        {53, name("Échap", "Esc")},
        // The position of the other keyboard's Help key carries Insert on a PC.
        {114, name("Inser", "Insert")},
        {115, name("Début", "Home")},
        {119, name("Fin", "End")},
        {116, name("Page préc.", "Page Up")},
        {121, name("Page suiv.", "Page Down")},
        {123, name("Gauche", "Left")},
        {124, name("Droite", "Right")},
        {126, name("Haut", "Up")},
        {125, name("Bas", "Down")},
    };
    // F1…F20 by their virtual key codes, in order.
    constexpr std::uint32_t functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                              103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
    int number = 1;
    // The number comes from the position in the array: 122 is first and becomes F1, 90 is
    // twentieth and becomes F20. Reordering the array would rename keys.
    for (std::uint32_t code : functionKeys)
        names.emplace(code, QStringLiteral("F%1").arg(number++));
    return names;
}

const KeyNameTable &specialKeyNames()
{
    // Initialising a local static is thread-safe, so the first call may come from either thread.
    static const KeyNameTable names = specialKeyNames(isFrench());
    return names;
}

void setLayoutLabelLookup(LayoutLabelLookup lookup) { layoutLabel.store(lookup); }

QString keyName(std::uint32_t keyCode)
{
    const KeyNameTable &special = specialKeyNames();
    if (auto it = special.find(keyCode); it != special.end())
        return it->second;
    // Loaded once, so the null check and the call below use the same pointer even if another
    // thread stores a new one in between.
    const LayoutLabelLookup lookup = layoutLabel.load();
    if (lookup && keyCode <= 0xFFFF) {
        if (const std::optional<std::uint32_t> evdev = evdevCode(keyCode)) {
            const std::optional<QString> label = lookup(*evdev);
            // An empty label counts as none, so the key shows its number, such as "#10", rather
            // than a blank name.
            if (label && !label->isEmpty())
                return label->toUpper();
        }
    }
    return QLatin1Char('#') + QString::number(keyCode);
}

} // namespace orvel
