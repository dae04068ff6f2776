// SPDX-License-Identifier: MIT
#include "WaylandCapture.h"
#include "WaylandCaptureModule.h"

// The only symbols orvel-capture-wayland.so exports.
extern "C" {

// The build string is compiled into the module, so the loader can compare it with its own before
// it calls the capture entry.
__attribute__((visibility("default"))) const char *orvel_capture_wayland_build()
{
    return ORVEL_CAPTURE_WAYLAND_BUILD;
}

// Pointers stand in for the references of captureOnWayland(); both are dereferenced unchecked, so
// neither may be null.
__attribute__((visibility("default"))) int orvel_capture_on_wayland(const orvel::CaptureToolArguments *args,
                                                                    std::string *why)
{
    return orvel::captureOnWayland(*args, *why);
}

} // extern "C"
