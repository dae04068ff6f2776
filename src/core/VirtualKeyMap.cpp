// SPDX-License-Identifier: MIT
#include "VirtualKeyMap.h"

#include <utility>

namespace orvel {

namespace {

// {virtual key code, evdev code}
constexpr std::pair<std::uint16_t, std::uint16_t> keyTable[] = {
    // Letters, by position.
    {0, 30},   // A
    {1, 31},   // S
    {2, 32},   // D
    {3, 33},   // F
    {4, 35},   // H
    {5, 34},   // G
    {6, 44},   // Z
    {7, 45},   // X
    {8, 46},   // C
    {9, 47},   // V
    {11, 48},  // B
    {12, 16},  // Q
    {13, 17},  // W
    {14, 18},  // E
    {15, 19},  // R
    {16, 21},  // Y
    {17, 20},  // T
    {31, 24},  // O
    {32, 22},  // U
    {34, 23},  // I
    {35, 25},  // P
    {37, 38},  // L
    {38, 36},  // J
    {40, 37},  // K
    {45, 49},  // N
    {46, 50},  // M
    // Digit row.
    {18, 2},   // 1
    {19, 3},   // 2
    {20, 4},   // 3
    {21, 5},   // 4
    {23, 6},   // 5
    {22, 7},   // 6
    {26, 8},   // 7
    {28, 9},   // 8
    {25, 10},  // 9
    {29, 11},  // 0
    {27, 12},  // minus
    {24, 13},  // equal
    // Punctuation.
    {33, 26},  // left bracket
    {30, 27},  // right bracket
    {41, 39},  // semicolon
    {39, 40},  // quote
    {50, 41},  // grave (left of 1)
    {42, 43},  // backslash
    {43, 51},  // comma
    {47, 52},  // period
    {44, 53},  // slash
    {10, 86},  // the extra ISO key beside left shift
    {93, 124}, // JIS yen
    {94, 89},  // JIS underscore (ro)
    // Editing and whitespace.
    {36, 28},  // return
    {48, 15},  // tab
    {49, 57},  // space
    {51, 14},  // delete (backspace)
    {53, 1},   // escape
    {117, 111}, // forward delete
    {114, 110}, // help, at the insert position
    {115, 102}, // home
    {119, 107}, // end
    {116, 104}, // page up
    {121, 109}, // page down
    {123, 105}, // left
    {124, 106}, // right
    {125, 108}, // down
    {126, 103}, // up
    {110, 127}, // context menu
    // Modifiers.
    {55, 125},  // command (left super)
    {54, 126},  // right command
    {56, 42},   // shift
    {60, 54},   // right shift
    {57, 58},   // caps lock
    {58, 56},   // option (left alt)
    {61, 100},  // right option
    {59, 29},   // control
    {62, 97},   // right control
    // Function keys.
    {122, 59},  // F1
    {120, 60},  // F2
    {99, 61},   // F3
    {118, 62},  // F4
    {96, 63},   // F5
    {97, 64},   // F6
    {98, 65},   // F7
    {100, 66},  // F8
    {101, 67},  // F9
    {109, 68},  // F10
    {103, 87},  // F11
    {111, 88},  // F12
    {105, 183}, // F13
    {107, 184}, // F14
    {113, 185}, // F15
    {106, 186}, // F16
    {64, 187},  // F17
    {79, 188},  // F18
    {80, 189},  // F19
    {90, 190},  // F20
    // Keypad.
    {82, 82},   // 0
    {83, 79},   // 1
    {84, 80},   // 2
    {85, 81},   // 3
    {86, 75},   // 4
    {87, 76},   // 5
    {88, 77},   // 6
    {89, 71},   // 7
    {91, 72},   // 8
    {92, 73},   // 9
    {65, 83},   // decimal
    {67, 55},   // multiply
    {69, 78},   // plus
    {78, 74},   // minus
    {75, 98},   // divide
    {76, 96},   // enter
    {81, 117},  // equals
    {71, 69},   // clear, at the num lock position
    {95, 95},   // JIS keypad comma
    // Media and input-method keys.
    {72, 115},  // volume up
    {73, 114},  // volume down
    {74, 113},  // mute
    {102, 123}, // JIS eisu
    {104, 122}, // JIS kana
};

} // namespace

std::optional<std::uint32_t> evdevCode(std::uint32_t virtualKeyCode)
{
    for (const auto &[vk, evdev] : keyTable)
        if (vk == virtualKeyCode)
            return evdev;
    return std::nullopt;
}

std::optional<std::uint32_t> virtualKeyCode(std::uint32_t evdevCode)
{
    for (const auto &[vk, evdev] : keyTable)
        if (evdev == evdevCode)
            return vk;
    return std::nullopt;
}

} // namespace orvel
