// SPDX-License-Identifier: MIT
#include "KeyNames.h"

#include "VirtualKeyMap.h"

#include <QCoreApplication>

#include <atomic>
#include <iterator>

namespace orvel {

namespace {
// Read from the capture worker as well as the main thread.
std::atomic<LayoutLabelLookup> layoutLabel{nullptr};

struct NamedKey {
    std::uint32_t code;
    // QT_TRANSLATE_NOOP3 expands to a braced pair of source text and disambiguation, which
    // initialises this nested struct.
    struct {
        const char *source;
        const char *disambiguation;
    } name;
};

// The English names, translated when shown.
constexpr NamedKey namedKeys[] = {
    {49, QT_TRANSLATE_NOOP3("Shortcut", "Space", "key")},
    {36, QT_TRANSLATE_NOOP3("Shortcut", "Return", "key")},
    {48, QT_TRANSLATE_NOOP3("Shortcut", "Tab", "key")},
    {51, QT_TRANSLATE_NOOP3("Shortcut", "Backspace", "key")},
    {117, QT_TRANSLATE_NOOP3("Shortcut", "Delete", "key")},
    {53, QT_TRANSLATE_NOOP3("Shortcut", "Esc", "key")},
    // The position of the other keyboard's Help key carries Insert on a PC.
    {114, QT_TRANSLATE_NOOP3("Shortcut", "Insert", "key")},
    {115, QT_TRANSLATE_NOOP3("Shortcut", "Home", "key")},
    {119, QT_TRANSLATE_NOOP3("Shortcut", "End", "key")},
    {116, QT_TRANSLATE_NOOP3("Shortcut", "Page Up", "key")},
    {121, QT_TRANSLATE_NOOP3("Shortcut", "Page Down", "key")},
    {123, QT_TRANSLATE_NOOP3("Shortcut", "Left", "key")},
    {124, QT_TRANSLATE_NOOP3("Shortcut", "Right", "key")},
    {126, QT_TRANSLATE_NOOP3("Shortcut", "Up", "key")},
    {125, QT_TRANSLATE_NOOP3("Shortcut", "Down", "key")},
};

// F1…F20 by their virtual key codes, in order.
constexpr std::uint32_t functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                          103, 111, 105, 107, 113, 106, 64, 79, 80, 90};

// Translates at each call, so the result follows the translators installed at that moment; nothing
// is cached here.
std::optional<QString> specialKeyName(std::uint32_t keyCode)
{
    for (const NamedKey &key : namedKeys)
        if (key.code == keyCode)
            return QCoreApplication::translate("Shortcut", key.name.source, key.name.disambiguation);
    // The position gives the number: code 99 sits at index 2 and becomes F3, so reordering
    // functionKeys renames keys.
    for (std::size_t i = 0; i < std::size(functionKeys); ++i)
        if (functionKeys[i] == keyCode)
            return QStringLiteral("F%1").arg(i + 1);
    return std::nullopt;
}
} // namespace

// Dereferencing each result is sound because the codes come from the same two tables that
// specialKeyName searches.
KeyNameTable specialKeyNames()
{
    KeyNameTable names;
    for (const NamedKey &key : namedKeys)
        names.emplace(key.code, *specialKeyName(key.code));
    for (std::uint32_t code : functionKeys)
        names.emplace(code, *specialKeyName(code));
    return names;
}

// Passing null turns layout labels off. keyName calls the function on its own caller's thread, so
// it must bear calls from several threads.
void setLayoutLabelLookup(LayoutLabelLookup lookup) { layoutLabel.store(lookup); }

// Fixed names are tried first, so the layout is asked only about keys outside both tables.
QString keyName(std::uint32_t keyCode)
{
    if (std::optional<QString> special = specialKeyName(keyCode))
        return *special;
    // Loaded once into a local, so a concurrent setLayoutLabelLookup cannot change the pointer
    // between the null test and the call.
    const LayoutLabelLookup lookup = layoutLabel.load();
    if (lookup && keyCode <= 0xFFFF) {
        if (const std::optional<std::uint32_t> evdev = evdevCode(keyCode)) {
            const std::optional<QString> label = lookup(*evdev);
            // An empty label counts as none, which keeps the displayed name from being blank.
            if (label && !label->isEmpty())
                return label->toUpper();
        }
    }
    // Reached when any step above gives nothing; code 65536 fails the range test and shows as
    // "#65536".
    return QLatin1Char('#') + QString::number(keyCode);
}

} // namespace orvel
