// SPDX-License-Identifier: MIT
// orvel-fake-keys CHORD...: presses each chord of evdev codes joined by '+'
// (29+56+125+5 is Ctrl+Alt+Super+4) through KWin's fake input, for tests and
// by hand. Needs the grant of a desktop entry naming this executable.
// Without chords it reads them from stdin, one a line, and answers each with
// a line once pressed: a benchmark's press then costs no start.
#include "FakeKeys.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    std::string why;
    const auto keys = FakeKeys::connect(why);
    if (!keys) {
        std::fprintf(stderr, "orvel-fake-keys: %s\n", why.c_str());
        return 1;
    }
    const auto press = [&keys](const std::string &text) {
        std::vector<std::uint32_t> codes;
        std::istringstream chord(text);
        for (std::string code; std::getline(chord, code, '+');)
            codes.push_back(std::uint32_t(std::strtoul(code.c_str(), nullptr, 10)));
        return keys->chord(codes);
    };
    if (argc == 1) {
        for (std::string line; std::getline(std::cin, line);) {
            if (!press(line))
                return 1;
            std::cout << "pressed" << std::endl;
        }
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        if (!press(argv[i]))
            return 1;
    return 0;
}
