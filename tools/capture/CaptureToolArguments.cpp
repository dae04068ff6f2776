// SPDX-License-Identifier: MIT
#include "CaptureToolArguments.h"

#include <charconv>

namespace orvel {

namespace {

// Turns the capture tool's argument list into one checked CaptureToolArguments, or into nothing
// plus a reason. The output path is taken from the end first, then the options before it are
// walked left to right, with -l and -R each consuming the argument that follows. Those values go
// through parsers that accept a number only if it fills its whole field, so a trailing character,
// a space or an overflow refuses the command line.
template <class Int>
bool parseWhole(std::string_view text, Int &out, int base = 10)
{
    if (text.empty())
        return false;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, base);
    return ec == std::errc() && ptr == end;
}

// Decimal as the program writes it; 0x… too, as window tools print ids in hex.
bool parseWindow(std::string_view text, uint32_t &out)
{
    // A bare 0x is too short for this branch and fails as decimal, since parsing stops at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return parseWhole(text.substr(2), out, 16);
    return parseWhole(text, out);
}

bool parseArea(std::string_view text, CaptureToolArguments::Area &out)
{
    int *fields[] = {&out.x, &out.y, &out.width, &out.height};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',');
        const bool last = i == 3;
        // The first three fields must end at a comma and the fourth must not: 1,2,3 fails at i =
        // 2, and 1,2,3,4,5 at i = 3.
        if (last != (comma == std::string_view::npos))
            return false;
        if (!parseWhole(text.substr(0, comma), *fields[i]))
            return false;
        if (!last)
            text.remove_prefix(comma + 1);
    }
    return true;
}

} // namespace

std::optional<CaptureToolArguments> parseCaptureToolArguments(const std::vector<std::string> &args, std::string &why)
{
    if (args.empty() || args.back().empty() || args.back()[0] == '-') {
        why = "the last argument must be the PNG file to write";
        return std::nullopt;
    }
    CaptureToolArguments out;
    out.outputPath = args.back();
    const std::size_t optionCount = args.size() - 1;
    for (std::size_t i = 0; i < optionCount; ++i) {
        const std::string &arg = args[i];
        // The output path never counts as a value: for "-l out.png" optionCount is 1, so -l at i =
        // 0 has none.
        const bool hasValue = i + 1 < optionCount;
        if (arg == "-x") {
            out.sound = false;
        } else if (arg == "-o") {
            out.withoutShadow = true;
        } else if (arg == "-l" || arg == "-R") {
            if (out.region != CaptureToolArguments::Region::Screen) {
                why = "only one of -l and -R may be given, once";
                return std::nullopt;
            }
            if (!hasValue) {
                why = arg == "-l" ? "-l needs a window number" : "-R needs x,y,w,h";
                return std::nullopt;
            }
            const std::string &value = args[++i];
            if (arg == "-l") {
                if (!parseWindow(value, out.window) || out.window == 0) {
                    why = "-l needs a window number, not '" + value + "'";
                    return std::nullopt;
                }
                out.region = CaptureToolArguments::Region::Window;
            } else {
                // x and y may be negative, for an area left of or above the origin; only the size
                // must be positive.
                if (!parseArea(value, out.area) || out.area.width <= 0 || out.area.height <= 0) {
                    why = "-R needs four integers x,y,w,h with a positive size, not '" + value + "'";
                    return std::nullopt;
                }
                out.region = CaptureToolArguments::Region::Area;
            }
        } else {
            why = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    return out;
}

} // namespace orvel
