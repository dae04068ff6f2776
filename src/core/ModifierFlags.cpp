// SPDX-License-Identifier: MIT
#include "ModifierFlags.h"

#include <QCoreApplication>

#include <array>

namespace orvel {

namespace {

// Converts modifier keys between the Carbon, Cocoa and Qt encodings and spells them out, all from
// one table that pairs the encodings and the English name row by row. Each function walks the
// table and collects the wanted column of the rows that match, so a bit without a row is dropped.
// The row order matters only to the displayed names.
struct ModifierRow {
    std::uint32_t carbon;
    CocoaFlags cocoa;
    Qt::KeyboardModifier qt;
    // As Linux desktops write the modifier in a shortcut, in English;
    // translated when shown.
    struct {
        const char *source;
        const char *disambiguation;
    } name;
};

// In display order.
constexpr std::array<ModifierRow, 4> modifierTable{{
    {carbon::control, cocoa::control, Qt::ControlModifier, QT_TRANSLATE_NOOP3("Shortcut", "Ctrl", "modifier")},
    {carbon::option, cocoa::option, Qt::AltModifier, QT_TRANSLATE_NOOP3("Shortcut", "Alt", "modifier")},
    {carbon::shift, cocoa::shift, Qt::ShiftModifier, QT_TRANSLATE_NOOP3("Shortcut", "Shift", "modifier")},
    {carbon::command, cocoa::command, Qt::MetaModifier, QT_TRANSLATE_NOOP3("Shortcut", "Super", "modifier")},
}};

} // namespace

std::uint32_t carbonModifiers(CocoaFlags flags)
{
    std::uint32_t bits = 0;
    // 0x120000 (command and shift) gives 0x0100 | 0x0200 = 0x0300.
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

QString modifierGlyphs(std::uint32_t carbonBits)
{
    QString names;
    // The names are translated on each call, so a catalog installed later takes effect at the next
    // one.
    for (const ModifierRow &row : modifierTable)
        if (carbonBits & row.carbon)
            names += QCoreApplication::translate("Shortcut", row.name.source, row.name.disambiguation) + QLatin1Char('+');
    return names;
}

} // namespace orvel
