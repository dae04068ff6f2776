// SPDX-License-Identifier: MIT
// orvel-capture: grabs the screen, a rectangle or one window of the X display
// (or, in a Wayland session, the screen or a rectangle as the compositor
// gives it) into a PNG file for the program to re-encode.

#include "CaptureToolArguments.h"
#include "PngWriter.h"
#include "SessionType.h"
#include "ShutterSound.h"
#include "WaylandCaptureModule.h"

#include "capture/CaptureToolExit.h"
#include "platform/CoordinateSpace.h"
#include "platform/x11/CompositingManager.h"
#include "platform/x11/RandrMonitors.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ScreenGrabber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace orvel;

namespace {

// The program shows this line to the user, so it stays one line whatever
// the arguments held.
int fail(std::string why, int code)
{
    std::replace_if(why.begin(), why.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    std::fprintf(stderr, "orvel-capture: %s\n", why.c_str());
    return code;
}

// -R counts from the primary monitor's top-left, which need not be the root's.
std::optional<RootRect> rootAreaOf(const CaptureToolArguments::Area &area, const X11Connection &conn,
                                   const RootRect &root, std::string &why)
{
    const CoordinateSpace space = CoordinateSpace::of(readRandrMonitors(conn.get(), conn.screen()));
    const CoordinateSpace::Rect r = space.rootFromTopLeft({double(area.x), double(area.y), double(area.width),
                                                           double(area.height)});
    // Clipped in doubles: the request may reach far past the screen.
    const double left = std::max(r.x, double(root.x));
    const double top = std::max(r.y, double(root.y));
    const double right = std::min(r.x + r.width, double(root.x) + root.width);
    const double bottom = std::min(r.y + r.height, double(root.y) + root.height);
    if (right - left < 1 || bottom - top < 1) {
        why = "the area " + std::to_string(area.x) + "," + std::to_string(area.y) + "," + std::to_string(area.width)
            + "," + std::to_string(area.height) + " is not on the screen";
        return std::nullopt;
    }
    return RootRect{int(std::lround(left)), int(std::lround(top)), int(std::lround(right - left)),
                    int(std::lround(bottom - top))};
}

} // namespace

int main(int argc, char **argv)
{
    std::string why;
    const std::optional<CaptureToolArguments> args =
        parseCaptureToolArguments(std::vector<std::string>(argv + 1, argv + argc), why);
    if (!args)
        return fail(why + " (usage: orvel-capture [-l window [-o] | -R x,y,w,h] [-x] file.png)", captureToolBadUsage);

    // A Wayland desktop gives its picture itself; X11 shows only its own
    // windows there, so Xwayland's root is no picture of the screen.
    if (inWaylandSession()) {
        const int status = captureOnWaylandThroughModule(*args, why);
        return status == captureToolCaptured ? status : fail(why, status);
    }

    const std::unique_ptr<X11Connection> conn = X11Connection::open();
    if (!conn) {
        const char *display = std::getenv("DISPLAY");
        return fail(std::string("cannot open the X display '") + (display ? display : "") + "'", captureToolNoDisplay);
    }
    const X11ScreenGrabber grabber(*conn);
    // Whatever failed, a broken connection means the display is what to check.
    const auto nothing = [&conn](const std::string &reason) {
        return fail(reason, xcb_connection_has_error(conn->get()) ? captureToolNoDisplay : captureToolNothingCaptured);
    };

    std::optional<RootRect> area;
    std::optional<ScreenImage> image;
    switch (args->region) {
    case CaptureToolArguments::Region::Screen: area = grabber.rootRect(); break;
    case CaptureToolArguments::Region::Window: {
        const std::optional<X11Frame> frame = grabber.frameOf(args->window, why);
        if (!frame)
            return nothing(why);
        area = frame->onScreen;
        // The screen shows whatever covers the window; a compositing manager
        // keeps the window's own pixels. Should it paint this window straight
        // to the screen after all, the screen is read as without one.
        if (compositingManagerRuns(*conn)) {
            image = grabber.grabFrameContents(*frame, why);
            if (std::getenv("ORVEL_CAPTURE_DEBUG"))
                std::fprintf(stderr, "orvel-capture: window 0x%x: %s\n", unsigned(args->window),
                             image ? "its own pixels, through Composite" : ("read from the screen: " + why).c_str());
        }
        break;
    }
    case CaptureToolArguments::Region::Area: area = rootAreaOf(args->area, *conn, grabber.rootRect(), why); break;
    }
    if (!area)
        return nothing(why);

    if (image) {
        // The shutter marks the moment of the grab; the player runs while we write.
        if (args->sound)
            playShutterSound();
        const auto rows = [&image](int y) { return image->row(y); };
        if (!PngWriter::write(args->outputPath, image->width(), image->height(), rows, why))
            return fail(why, captureToolNothingCaptured);
        return captureToolCaptured;
    }

    // The screen goes to the file strip by strip as it is read: a picture of
    // it in memory would be the tool's largest cost, in time and in pages.
    PngWriter png(args->outputPath, area->width, area->height);
    if (!png.error().empty())
        return fail(png.error(), captureToolNothingCaptured);
    bool started = false;
    const auto sink = [&](const uint8_t *rows, std::size_t stride, int count) {
        if (!started && args->sound)
            playShutterSound();
        started = true;
        return png.addRows(rows, stride, count);
    };
    if (!grabber.grab(*area, sink, why))
        return png.error().empty() ? nothing(why) : fail(png.error(), captureToolNothingCaptured);
    if (!png.finish(why))
        return fail(why, captureToolNothingCaptured);
    return captureToolCaptured;
}
