// SPDX-License-Identifier: MIT
#include "ModifierFlags.h"

#include "Localization.h"

#include <array>

namespace orvel {

namespace {

// Translates modifier keys between the stored Carbon bits, the Cocoa event flags and Qt's
// modifiers, and names them for display. The conversions and the naming share one table, where a
// row ties together the encodings and names of one modifier. Each walks the rows and gathers those
// whose bit is set, so a bit without a row drops out.
struct ModifierRow {
    std::uint32_t carbon;
    CocoaFlags cocoa;
    Qt::KeyboardModifier qt;
    // As Linux desktops write the modifier in a shortcut, in each language.
    const char *english;
    const char *french;
};

// In display order.
constexpr std::array<ModifierRow, 4> modifierTable{{
    {carbon::control, cocoa::control, Qt::ControlModifier, "Ctrl", "Ctrl"},
    {carbon::option, cocoa::option, Qt::AltModifier, "Alt", "Alt"},
    {carbon::shift, cocoa::shift, Qt::ShiftModifier, "Shift", "Maj"},
    {carbon::command, cocoa::command, Qt::MetaModifier, "Super", "Super"},
}};

} // namespace

std::uint32_t carbonModifiers(CocoaFlags flags)
{
    std::uint32_t bits = 0;
    // For example, 0x130000 (command, shift and caps lock) gives 0x0300, as caps lock has no row.
    for (const ModifierRow &row : modifierTable)
        if (flags & row.cocoa)
            bits |= row.carbon;
    return bits;
}

CocoaFlags cocoaModifiers(std::uint32_t carbonBits)
{
    CocoaFlags flags = 0;
    for (const ModifierRow &row : modifierTable)
        if (carbonBits & row.carbon)
            flags |= row.cocoa;
    return flags;
}

CocoaFlags cocoaFlags(Qt::KeyboardModifiers modifiers)
{
    CocoaFlags flags = 0;
    for (const ModifierRow &row : modifierTable)
        if (modifiers.testFlag(row.qt))
            flags |= row.cocoa;
    return flags;
}

QString modifierGlyphs(std::uint32_t carbonBits, bool french)
{
    QString names;
    // The row order fixes the order of the names: 0x1300 in French gives "Ctrl+Maj+Super+".
    for (const ModifierRow &row : modifierTable)
        if (carbonBits & row.carbon)
            names += QString::fromUtf8(french ? row.french : row.english) + QLatin1Char('+');
    return names;
}

QString modifierGlyphs(std::uint32_t carbonBits) { return modifierGlyphs(carbonBits, isFrench()); }

} // namespace orvel
