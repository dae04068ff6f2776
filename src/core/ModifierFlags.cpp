#include "ModifierFlags.h"

#include <array>

namespace orvel {

namespace {

struct ModifierRow {
    std::uint32_t carbon;
    CocoaFlags cocoa;
    Qt::KeyboardModifier qt;
    char16_t glyph;
};

// In display order.
constexpr std::array<ModifierRow, 4> modifierTable{{
    {carbon::control, cocoa::control, Qt::ControlModifier, u'⌃'},
    {carbon::option, cocoa::option, Qt::AltModifier, u'⌥'},
    {carbon::shift, cocoa::shift, Qt::ShiftModifier, u'⇧'},
    {carbon::command, cocoa::command, Qt::MetaModifier, u'⌘'},
}};

} // namespace

std::uint32_t carbonModifiers(CocoaFlags flags)
{
    std::uint32_t bits = 0;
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
    QString glyphs;
    for (const ModifierRow &row : modifierTable)
        if (carbonBits & row.carbon)
            glyphs += QChar(row.glyph);
    return glyphs;
}

} // namespace orvel
