#include "KeyNames.h"

#include "Localization.h"
#include "VirtualKeyMap.h"

#include "platform/Platform.h"

namespace orvel {

KeyNameTable specialKeyNames(bool french)
{
    KeyNameTable names{
        {49, french ? QStringLiteral("Espace") : QStringLiteral("Space")},
        {36, QStringLiteral("↩")},
        {48, QStringLiteral("⇥")},
        {51, QStringLiteral("⌫")},
        {117, QStringLiteral("⌦")},
        {53, QStringLiteral("⎋")},
        {114, QStringLiteral("?\u20DD")},
        {115, QStringLiteral("↖")},
        {119, QStringLiteral("↘")},
        {116, QStringLiteral("⇞")},
        {121, QStringLiteral("⇟")},
        {123, QStringLiteral("←")},
        {124, QStringLiteral("→")},
        {126, QStringLiteral("↑")},
        {125, QStringLiteral("↓")},
    };
    // F1…F20 by their virtual key codes, in order.
    constexpr std::uint32_t functionKeys[] = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                              103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
    int number = 1;
    for (std::uint32_t code : functionKeys)
        names.emplace(code, QStringLiteral("F%1").arg(number++));
    return names;
}

const KeyNameTable &specialKeyNames()
{
    static const KeyNameTable names = specialKeyNames(isFrench());
    return names;
}

QString keyName(std::uint32_t keyCode)
{
    const KeyNameTable &special = specialKeyNames();
    if (auto it = special.find(keyCode); it != special.end())
        return it->second;
    if (keyCode <= 0xFFFF) {
        if (const std::optional<std::uint32_t> evdev = evdevCode(keyCode)) {
            const std::optional<QString> label = platform().keyLayout().label(*evdev);
            if (label && !label->isEmpty())
                return label->toUpper();
        }
    }
    return QLatin1Char('#') + QString::number(keyCode);
}

} // namespace orvel
