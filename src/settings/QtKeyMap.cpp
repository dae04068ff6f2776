// SPDX-License-Identifier: MIT
#include "QtKeyMap.h"

#include "core/VirtualKeyMap.h"

#include <QKeyEvent>

#include <utility>

namespace orvel {

namespace {

// {Qt key, virtual key code}. Shifted symbols are listed too, since Qt names a
// key pressed with Shift by what it prints (Key_Exclam for Shift+1 on a US layout).
constexpr std::pair<int, std::uint16_t> mainKeys[] = {
    {Qt::Key_A, 0}, {Qt::Key_S, 1}, {Qt::Key_D, 2}, {Qt::Key_F, 3}, {Qt::Key_H, 4}, {Qt::Key_G, 5},
    {Qt::Key_Z, 6}, {Qt::Key_X, 7}, {Qt::Key_C, 8}, {Qt::Key_V, 9}, {Qt::Key_B, 11}, {Qt::Key_Q, 12},
    {Qt::Key_W, 13}, {Qt::Key_E, 14}, {Qt::Key_R, 15}, {Qt::Key_Y, 16}, {Qt::Key_T, 17}, {Qt::Key_O, 31},
    {Qt::Key_U, 32}, {Qt::Key_I, 34}, {Qt::Key_P, 35}, {Qt::Key_L, 37}, {Qt::Key_J, 38}, {Qt::Key_K, 40},
    {Qt::Key_N, 45}, {Qt::Key_M, 46},
    {Qt::Key_1, 18}, {Qt::Key_2, 19}, {Qt::Key_3, 20}, {Qt::Key_4, 21}, {Qt::Key_5, 23}, {Qt::Key_6, 22},
    {Qt::Key_7, 26}, {Qt::Key_8, 28}, {Qt::Key_9, 25}, {Qt::Key_0, 29}, {Qt::Key_Minus, 27}, {Qt::Key_Equal, 24},
    {Qt::Key_Exclam, 18}, {Qt::Key_At, 19}, {Qt::Key_NumberSign, 20}, {Qt::Key_Dollar, 21},
    {Qt::Key_Percent, 23}, {Qt::Key_AsciiCircum, 22}, {Qt::Key_Ampersand, 26}, {Qt::Key_Asterisk, 28},
    {Qt::Key_ParenLeft, 25}, {Qt::Key_ParenRight, 29}, {Qt::Key_Underscore, 27}, {Qt::Key_Plus, 24},
    {Qt::Key_BracketLeft, 33}, {Qt::Key_BracketRight, 30}, {Qt::Key_Semicolon, 41}, {Qt::Key_Apostrophe, 39},
    {Qt::Key_QuoteLeft, 50}, {Qt::Key_Backslash, 42}, {Qt::Key_Comma, 43}, {Qt::Key_Period, 47},
    {Qt::Key_Slash, 44},
    {Qt::Key_BraceLeft, 33}, {Qt::Key_BraceRight, 30}, {Qt::Key_Colon, 41}, {Qt::Key_QuoteDbl, 39},
    {Qt::Key_AsciiTilde, 50}, {Qt::Key_Bar, 42}, {Qt::Key_Less, 43}, {Qt::Key_Greater, 47},
    {Qt::Key_Question, 44},
    {Qt::Key_Return, 36}, {Qt::Key_Tab, 48}, {Qt::Key_Backtab, 48}, {Qt::Key_Space, 49},
    {Qt::Key_Backspace, 51}, {Qt::Key_Escape, 53}, {Qt::Key_Delete, 117}, {Qt::Key_Insert, 114},
    {Qt::Key_Help, 114}, {Qt::Key_Home, 115}, {Qt::Key_End, 119}, {Qt::Key_PageUp, 116},
    {Qt::Key_PageDown, 121}, {Qt::Key_Left, 123}, {Qt::Key_Right, 124}, {Qt::Key_Down, 125},
    {Qt::Key_Up, 126}, {Qt::Key_Menu, 110},
    {Qt::Key_F1, 122}, {Qt::Key_F2, 120}, {Qt::Key_F3, 99}, {Qt::Key_F4, 118}, {Qt::Key_F5, 96},
    {Qt::Key_F6, 97}, {Qt::Key_F7, 98}, {Qt::Key_F8, 100}, {Qt::Key_F9, 101}, {Qt::Key_F10, 109},
    {Qt::Key_F11, 103}, {Qt::Key_F12, 111}, {Qt::Key_F13, 105}, {Qt::Key_F14, 107}, {Qt::Key_F15, 113},
    {Qt::Key_F16, 106}, {Qt::Key_F17, 64}, {Qt::Key_F18, 79}, {Qt::Key_F19, 80}, {Qt::Key_F20, 90},
};

// Looked up only for events flagged as keypad, because Qt gives a keypad digit the same key as the
// one on the main row: Key_1 is 83 here but 18 in mainKeys. Key_Enter and Key_Clear stand in this
// table alone, so without the flag they have no code.
constexpr std::pair<int, std::uint16_t> keypadKeys[] = {
    {Qt::Key_0, 82}, {Qt::Key_1, 83}, {Qt::Key_2, 84}, {Qt::Key_3, 85}, {Qt::Key_4, 86},
    {Qt::Key_5, 87}, {Qt::Key_6, 88}, {Qt::Key_7, 89}, {Qt::Key_8, 91}, {Qt::Key_9, 92},
    {Qt::Key_Period, 65}, {Qt::Key_Asterisk, 67}, {Qt::Key_Plus, 69}, {Qt::Key_Minus, 78},
    {Qt::Key_Slash, 75}, {Qt::Key_Enter, 76}, {Qt::Key_Equal, 81}, {Qt::Key_Clear, 71},
};

// Linear scan that returns the first match. Several Qt keys may share one code (Key_1 and
// Key_Exclam both give 18), so the tables can only be read from Qt key to code.
template <std::size_t N>
std::optional<std::uint32_t> find(const std::pair<int, std::uint16_t> (&table)[N], int key)
{
    for (const auto &[qtKey, vk] : table)
        if (qtKey == key)
            return vk;
    // An empty result, not 0, means not found: 0 is the real code of Key_A.
    return std::nullopt;
}

// X keycodes are evdev codes shifted by 8.
constexpr quint32 xKeycodeOffset = 8;

} // namespace

std::optional<std::uint32_t> virtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers)
{
    // A keypad key absent from keypadKeys falls through to mainKeys: Key_Home with this flag still
    // gives 115.
    if (modifiers.testFlag(Qt::KeypadModifier))
        if (const auto vk = find(keypadKeys, key))
            return vk;
    return find(mainKeys, key);
}

std::optional<std::uint32_t> virtualKeyOf(const QKeyEvent &event)
{
    const quint32 scanCode = event.nativeScanCode();
    // The subtraction is unsigned, so a scan code below 8, including the 0 of an event without
    // one, would wrap to a huge number. X keycode 38 becomes evdev 30, the A key.
    if (scanCode > xKeycodeOffset)
        if (const auto vk = virtualKeyCode(std::uint32_t(scanCode - xKeycodeOffset)))
            return vk;
    // Reached without a usable scan code, and also when virtualKeyCode has no answer for it.
    return virtualKeyFromQtKey(event.key(), event.modifiers());
}

// The recorder's trackModifiers sets or clears this bit in the held state. NoModifier is zero, so
// for a lock key that step changes nothing.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

// Decides the recorder's path: true only updates the modifiers it shows, false makes the key a
// candidate for the shortcut.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    // The keys listed in this switch get no bit from modifierOfKey, so the default branch would
    // miss them.
    case Qt::Key_AltGr:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        // Shift, Control, Alt, Meta and Super are recognised through modifierOfKey, so a key added
        // there counts here too.
        return modifierOfKey(key) != Qt::NoModifier;
    }
}

} // namespace orvel
