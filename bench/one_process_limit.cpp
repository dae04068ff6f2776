// SPDX-License-Identifier: MIT
// orvel-one-process-limit: a full-screen capture done in one process with the
// project's own code: the grab and pixel conversion of orvel-capture, then the
// area scaling and JPEG encode of the program, with no PNG handed between
// them and no Qt loaded. What `orvel capture --full-screen` costs above this
// is the price of its two processes and the hand-off; bench/gap-bench.sh
// holds it against this limit.
// Usage: orvel-one-process-limit out.jpg

#include "CaptureDefaults.h" // generated at build time from the settings table

#include "capture/AreaScaler.h"
#include "capture/JpegCompressor.h"
#include "core/UniqueFd.h"
#include "platform/x11/RandrMonitors.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11ScreenGrabber.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace orvel;

namespace {

int fail(const std::string &why)
{
    std::fprintf(stderr, "orvel-one-process-limit: %s\n", why.c_str());
    return 1;
}

// The rectangle `orvel capture --full-screen` asks the tool for: the first
// monitor holding the pointer, else the primary (listed first), clipped to
// the root. In root pixels the program's bottom-left test comes down to the
// half-open one here.
RootRect screenUnderPointer(const X11Connection &conn, const RootRect &root)
{
    const auto pointerCookie = xcb_query_pointer(conn.get(), conn.root());
    const std::vector<MonitorInfo> monitors = readRandrMonitors(conn.get(), conn.screen());
    const XcbReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(conn.get(), pointerCookie, nullptr));
    if (monitors.empty())
        return root;
    const MonitorInfo *chosen = &monitors.front();
    if (pointer && pointer->same_screen) {
        const int px = pointer->root_x, py = pointer->root_y;
        for (const MonitorInfo &m : monitors) {
            if (px >= m.x && px < m.x + m.width && py >= m.y && py < m.y + m.height) {
                chosen = &m;
                break;
            }
        }
    }
    return RootRect{chosen->x, chosen->y, chosen->width, chosen->height}.intersected(root);
}

bool writeFile(const char *path, const std::vector<unsigned char> &data, std::string &why)
{
    UniqueFd fd(::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd) {
        why = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    const unsigned char *p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd.get(), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = std::string(path) + ": " + std::strerror(errno);
            return false;
        }
        p += n;
        left -= std::size_t(n);
    }
    if (!fd.close()) {
        why = std::string(path) + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvel-one-process-limit out.jpg\n");
        return 2;
    }
    const std::unique_ptr<X11Connection> conn = X11Connection::open();
    if (!conn)
        return fail("cannot open the X display");
    const X11ScreenGrabber grabber(*conn);
    const RootRect area = screenUnderPointer(*conn, grabber.rootRect());
    if (area.empty())
        return fail("the screen under the pointer is off the root window");

    std::string why;
    const std::optional<ScreenImage> image = grabber.grab(area, why);
    if (!image)
        return fail(why);

    const int w = image->width(), h = image->height();
    std::optional<std::vector<unsigned char>> jpeg;
    // The coding CaptureEncoder picks for a capture.
    constexpr JpegCoding coding = JpegCoding::OptimizedTables;
    if (captureDefaults::maxSide < std::max(w, h)) {
        int dw = 0, dh = 0;
        scaledSize(w, h, captureDefaults::maxSide, dw, dh);
        AreaScaler scaler(w, h, dw, dh);
        for (int y = 0; y < h; ++y)
            scaler.addRow(image->row(y));
        jpeg = JpegCompressor::compress(scaler.pixels(), dw, dh, captureDefaults::qualityPercent, coding);
    } else {
        // The rows lie one after the other in the picture's pages.
        jpeg = JpegCompressor::compress(image->row(0), w, h, captureDefaults::qualityPercent, coding);
    }
    if (!jpeg)
        return fail("the JPEG encoder failed");
    if (!writeFile(argv[1], *jpeg, why))
        return fail(why);
    return 0;
}
