// SPDX-License-Identifier: MIT
#include "WaylandCapture.h"

#include "PngWriter.h"
#include "ShutterSound.h"
#include "platform/wayland/DesktopGrabRoutes.h"

#include "capture/CaptureToolExit.h"
#include "platform/CoordinateSpace.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "platform/wayland/shared/WaylandOutputs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace orvel {

namespace {

// The bounding box of every output, in the global layout.
DesktopRect desktopBounds(const std::vector<MonitorInfo> &outputs)
{
    // The extremes start inverted so that the first output replaces all four; the list must hold
    // at least one, or the subtractions below would overflow. Outputs 1280x1024 at -1280,0 and
    // 1920x1080 at 0,0 give left -1280, right 1920 and a box of 3200x1080.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const MonitorInfo &m : outputs) {
        left = std::min(left, m.x);
        top = std::min(top, m.y);
        right = std::max(right, m.x + m.width);
        bottom = std::max(bottom, m.y + m.height);
    }
    return {left, top, right - left, bottom - top};
}

} // namespace

// Settles the rectangle first, then grabs it, then writes the file; each step that fails returns
// its own exit status with `why` filled, so nothing is written unless a picture came back.
int captureOnWayland(const CaptureToolArguments &args, std::string &why)
{
    if (args.region == CaptureToolArguments::Region::Window) {
        why = "a window is captured by its id only on an X11 display; capture its frame with -R";
        return captureToolBadUsage;
    }
    std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(why);
    if (!display)
        return captureToolNoDisplay;
    const std::vector<MonitorInfo> outputs = readWaylandOutputs(*display);
    display.reset(); // each route speaks to the compositor on its own
    // Must come before desktopBounds(), which has no answer for an empty list.
    if (outputs.empty()) {
        why = "the Wayland compositor reports no output";
        return captureToolNothingCaptured;
    }
    const DesktopRect all = desktopBounds(outputs);
    // A whole-screen request keeps this box; only -R narrows it.
    DesktopRect area = all;
    if (args.region == CaptureToolArguments::Region::Area) {
        // -R counts from the primary output's top-left, as on X11.
        const CoordinateSpace space = CoordinateSpace::of(outputs);
        const CoordinateSpace::Rect r = space.rootFromTopLeft(
            {double(args.area.x), double(args.area.y), double(args.area.width), double(args.area.height)});
        // Clipped in doubles, so a request reaching far past the desktop cannot overflow an int.
        const double left = std::max(r.x, double(all.x));
        const double top = std::max(r.y, double(all.y));
        const double right = std::min(r.x + r.width, double(all.x) + all.width);
        const double bottom = std::min(r.y + r.height, double(all.y) + all.height);
        // On a desktop spanning 0 to 1920, r.x 1900 with width 100 leaves 20 columns, while r.x
        // 2000 gives 1920 - 2000 = -80 and is turned down here.
        if (right - left < 1 || bottom - top < 1) {
            why = "the area " + std::to_string(args.area.x) + "," + std::to_string(args.area.y) + ","
                + std::to_string(args.area.width) + "," + std::to_string(args.area.height) + " is not on the screen";
            return captureToolNothingCaptured;
        }
        area = {int(std::lround(left)), int(std::lround(top)), int(std::lround(right - left)),
                int(std::lround(bottom - top))};
    }

    std::string reasons;
    const char *route = "";
    bool refused = false;
    // Called while the grab is still running, so the line is flushed at once for whoever reads
    // stderr.
    const UserWait tellProgram = [](bool waiting) {
        std::fprintf(stderr, "%s\n", waiting ? captureToolAwaitingUser : captureToolUserAnswered);
        std::fflush(stderr);
    };
    const std::optional<DesktopPicture> picture = grabFromDesktop(area, reasons, &route, &refused, tellProgram);
    if (!picture) {
        why = "the desktop gave no picture (" + reasons + ")";
        // `refused` keeps a denied request apart from a plain failure in the exit status.
        return refused ? captureToolRefused : captureToolNothingCaptured;
    }
    // Asked for by the program when its capture log is on.
    if (std::getenv("ORVEL_CAPTURE_DEBUG"))
        std::fprintf(stderr, "orvel-capture: picture from %s, %dx%d\n", route, picture->width, picture->height);
    // Only after a picture has arrived, so a failed grab stays silent, and before the PNG is
    // written, so the sound is not held up by it.
    if (args.sound)
        playShutterSound();
    // Holds `picture` by reference, which is enough because write() has used the rows by the time
    // it returns.
    const auto rows = [&picture](int y) { return picture->row(y); };
    if (!PngWriter::write(args.outputPath, picture->width, picture->height, rows, why))
        return captureToolNothingCaptured;
    return captureToolCaptured;
}

} // namespace orvel
