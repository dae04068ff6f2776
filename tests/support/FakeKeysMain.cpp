// SPDX-License-Identifier: MIT
// orvel-fake-keys CHORD...: presses each chord of evdev codes joined by '+'
// (29+56+125+5 is Ctrl+Alt+Super+4) through KWin's fake input, for tests and
// by hand. Needs the grant of a desktop entry naming this executable.
#include "FakeKeys.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

int main(int argc, char **argv)
{
    std::string why;
    const auto keys = FakeKeys::connect(why);
    if (!keys) {
        std::fprintf(stderr, "orvel-fake-keys: %s\n", why.c_str());
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        std::vector<std::uint32_t> codes;
        std::istringstream chord(argv[i]);
        for (std::string code; std::getline(chord, code, '+');)
            codes.push_back(std::uint32_t(std::strtoul(code.c_str(), nullptr, 10)));
        if (!keys->chord(codes))
            return 1;
    }
    return 0;
}
