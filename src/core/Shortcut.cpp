// SPDX-License-Identifier: MIT
#include "Shortcut.h"

#include "KeyNames.h"
#include "ModifierFlags.h"
#include "Settings.h"
#include "SettingsStore.h"
#include "VirtualKeyMap.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace orvel {

namespace {

// An unsigned 32-bit decimal: digits after an optional '+'; a '-' only before
// zeros, which still reads as 0. No spaces, no other digits, no overflow.
std::optional<std::uint32_t> parseUnsigned(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Refuses empty text and a lone sign, since both leave no digit to read.
    if (i == text.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
        // Checked after each digit, so value is at most 4294967295 before the next step and ten
        // times that plus 9 still fits in 64 bits. 4294967295 passes; 4294967296 stops here.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

} // namespace

const QString &shortcutKey(ShortcutSlot slot)
{
    return slot == ShortcutSlot::interactive ? keys::shortcutInteractive : keys::shortcutFullScreen;
}

std::optional<Shortcut> decodeShortcut(const QString &text)
{
    // ":21::6400:" still gives the two pieces 21 and 6400, while "21:" gives one and is refused.
    const QStringList pieces = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<std::uint32_t> keyCode = parseUnsigned(pieces[0]);
    const std::optional<std::uint32_t> modifiers = parseUnsigned(pieces[1]);
    if (!keyCode || !modifiers)
        return std::nullopt;
    return Shortcut{*keyCode, *modifiers};
}

std::optional<Shortcut> parseShortcut(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const std::optional<Shortcut> decoded = decodeShortcut(*text);
    // "21:0" decodes but ends here. Key codes and modifier bits are not checked for meaning; that
    // is left to shortcutFault().
    if (!decoded || decoded->modifiers == 0)
        return std::nullopt;
    return decoded;
}

ShortcutFault shortcutFault(Shortcut shortcut)
{
    // The keys that only change the others (modifiers and Caps Lock): the
    // settings window never takes one as a shortcut's key.
    constexpr std::uint32_t modifierKeys[] = {54, 55, 56, 57, 58, 59, 60, 61, 62};
    // The key map alone would let modifier keys through, because it lists them too: 56 (shift)
    // maps to evdev 42. Hence the second test.
    if (!evdevCode(shortcut.keyCode) || std::find(std::begin(modifierKeys), std::end(modifierKeys), shortcut.keyCode)
            != std::end(modifierKeys))
        return ShortcutFault::unknownKey;
    constexpr std::uint32_t known = carbon::control | carbon::option | carbon::shift | carbon::command;
    // Tested before the missing modifier, so a value with both faults reports the unknown bit.
    if (shortcut.modifiers & ~known)
        return ShortcutFault::unknownModifiers;
    // Modifiers of 0, which decodeShortcut() lets through, end here as well as Shift alone.
    if (!(shortcut.modifiers & (carbon::control | carbon::option | carbon::command)))
        return ShortcutFault::noModifier;
    return ShortcutFault::none;
}

QString storageString(Shortcut shortcut)
{
    return QString::number(shortcut.keyCode) + QLatin1Char(':') + QString::number(shortcut.modifiers);
}

Shortcut defaultShortcut(ShortcutSlot slot)
{
    constexpr std::uint32_t controlOptionCommand = carbon::control | carbon::option | carbon::command;
    switch (slot) {
    case ShortcutSlot::interactive:
        return {virtualKey::four, controlOptionCommand};
    case ShortcutSlot::fullScreen:
        return {virtualKey::five, controlOptionCommand};
    }
    // Reached only by a slot value outside the enumerators.
    return {virtualKey::four, controlOptionCommand};
}

Shortcut shortcut(ShortcutSlot slot)
{
    // A stored value that is not a string reads as none and so gives the default too. A decodable
    // one is returned even if shortcutFault() would object to it.
    return parseShortcut(SettingsStore::standard().string(shortcutKey(slot))).value_or(defaultShortcut(slot));
}

void setShortcut(Shortcut shortcut, ShortcutSlot slot)
{
    // Changes the stored text only; live registrations follow at the next
    // HotkeyManager::registerAll(). Modifiers of 0 would be written but read back as the slot's
    // default.
    SettingsStore::standard().setValue(shortcutKey(slot), storageString(shortcut));
}

QString displayString(Shortcut shortcut)
{
    return modifierGlyphs(shortcut.modifiers) + keyName(shortcut.keyCode);
}

} // namespace orvel
