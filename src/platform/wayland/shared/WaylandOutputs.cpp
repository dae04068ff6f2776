// SPDX-License-Identifier: MIT
#include "WaylandOutputs.h"

#include "WaylandDisplay.h"
#include "xdg-output-unstable-v1-client.h"

#include <memory>
#include <string>

namespace orvel {

namespace {

// Asks the compositor for its monitors and turns the answers into a list of MonitorInfo. Each
// wl_output gets one heap-held record, whose address is the data pointer of both listeners, so it
// must stay put until dispatching ends. The listeners fill the record during the round trips, and
// readWaylandOutputs then settles the sizes and copies out the usable ones. Logical values from
// xdg-output win over the wl_output's own, which serve as the fallback. The destructor releases
// the xdg-output before the wl_output it was made from.
struct Output {
    wl_output *output = nullptr;
    zxdg_output_v1 *logical = nullptr;
    MonitorInfo info;
    bool haveLogicalPosition = false;
    bool haveLogicalSize = false;
    int mode_width = 0;
    int mode_height = 0;
    int scale = 1;
    ~Output()
    {
        if (logical)
            zxdg_output_v1_destroy(logical);
        if (output)
            wl_output_destroy(output);
    }
};

// Entries are matched to events by position, so their order has to follow the protocol. The name
// and description entries exist only where the installed Wayland headers define them.
const wl_output_listener outputListener = {
    [](void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t, const char *, const char *, int32_t) {
        auto *o = static_cast<Output *>(data);
        // Both protocols report a position. Once the logical one has arrived, a later geometry
        // event must not overwrite it.
        if (!o->haveLogicalPosition) {
            o->info.x = x;
            o->info.y = y;
        }
    },
    [](void *data, wl_output *, uint32_t flags, int32_t width, int32_t height, int32_t) {
        // A monitor may announce several modes; only the one in use counts.
        if (flags & WL_OUTPUT_MODE_CURRENT) {
            auto *o = static_cast<Output *>(data);
            o->mode_width = width;
            o->mode_height = height;
        }
    },
    [](void *, wl_output *) {},
    [](void *data, wl_output *, int32_t factor) { static_cast<Output *>(data)->scale = factor > 0 ? factor : 1; },
#ifdef WL_OUTPUT_NAME_SINCE_VERSION
    [](void *data, wl_output *, const char *name) { static_cast<Output *>(data)->info.name = name; },
    [](void *, wl_output *, const char *) {},
#endif
};

const zxdg_output_v1_listener logicalListener = {
    [](void *data, zxdg_output_v1 *, int32_t x, int32_t y) {
        auto *o = static_cast<Output *>(data);
        o->info.x = x;
        o->info.y = y;
        o->haveLogicalPosition = true;
    },
    [](void *data, zxdg_output_v1 *, int32_t width, int32_t height) {
        auto *o = static_cast<Output *>(data);
        o->info.width = width;
        o->info.height = height;
        o->haveLogicalSize = true;
    },
    [](void *, zxdg_output_v1 *) {},
    [](void *data, zxdg_output_v1 *, const char *name) { static_cast<Output *>(data)->info.name = name; },
    [](void *, zxdg_output_v1 *, const char *) {},
};

} // namespace

std::vector<MonitorInfo> readWaylandOutputs(const WaylandDisplay &display)
{
    std::vector<std::unique_ptr<Output>> outputs;
    for (void *proxy : display.bindAll(&wl_output_interface, 4)) {
        auto o = std::make_unique<Output>();
        o->output = static_cast<wl_output *>(proxy);
        wl_output_add_listener(o->output, &outputListener, o.get());
        outputs.push_back(std::move(o));
    }
    using Manager = WaylandPtr<zxdg_output_manager_v1, zxdg_output_manager_v1_destroy>;
    const Manager manager(static_cast<zxdg_output_manager_v1 *>(display.bind(&zxdg_output_manager_v1_interface, 3)));
    if (manager) {
        for (auto &o : outputs) {
            o->logical = zxdg_output_manager_v1_get_xdg_output(manager.get(), o->output);
            zxdg_output_v1_add_listener(o->logical, &logicalListener, o.get());
        }
    }
    // Listeners run only while events are dispatched, so the records are filled here. If either
    // trip fails the result is empty rather than half-filled monitors.
    if (!display.roundtrip() || !display.roundtrip())
        return {};
    std::vector<MonitorInfo> out;
    for (auto &o : outputs) {
        // Without a logical size, the mode is divided by the scale: 3840 by 2160 at scale 2 gives
        // 1920 by 1080. The scale listener keeps the divisor at 1 or more.
        if (!o->haveLogicalSize) {
            o->info.width = o->mode_width / o->scale;
            o->info.height = o->mode_height / o->scale;
        }
        if (o->info.width <= 0 || o->info.height <= 0)
            continue;
        // Tested before the push, so the first monitor with a usable size becomes the primary,
        // even if one before it was skipped.
        o->info.primary = out.empty();
        out.push_back(o->info);
    }
    return out;
}

std::vector<MonitorInfo> readWaylandOutputs()
{
    std::string why;
    const std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(why);
    return display ? readWaylandOutputs(*display) : std::vector<MonitorInfo>{};
}

} // namespace orvel
