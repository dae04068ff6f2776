// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// What one run of the capture tool was asked to do.
struct CaptureToolArguments {
    enum class Region {
        Screen, // no region given: the whole root window
        Window, // -l <window>
        Area,   // -R x,y,w,h
    };
    // A rectangle of the top-left space (origin at the primary monitor's top-left).
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Area &) const = default;
    };

    Region region = Region::Screen;
    uint32_t window = 0;
    Area area;
    // -o: accepted for the program's sake; X11 windows carry no drawn shadow.
    bool withoutShadow = false;
    bool sound = true;
    std::string outputPath;

    bool operator==(const CaptureToolArguments &) const = default;
};

// `args` excludes the program name. Nothing, with a one-line reason in `why`,
// when the command line is not understood.
std::optional<CaptureToolArguments> parseCaptureToolArguments(const std::vector<std::string> &args, std::string &why);

} // namespace orvel
