// SPDX-License-Identifier: MIT
#include "WaylandCaptureModule.h"

#include "capture/CaptureToolExit.h"

#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace orvel {

namespace {

// The folder of this executable, wherever it was started from.
std::string executableFolder()
{
    // readlink adds no terminator and returns the length, hence the resize to n.
    // "/opt/orvel/orvel-capture" yields "/opt/orvel"; a failed read yields the current directory.
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0)
        return ".";
    path.resize(std::size_t(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

int captureOnWaylandThroughModule(const CaptureToolArguments &args, std::string &why)
{
    const std::string path = executableFolder() + "/orvel-capture-wayland.so";
    // Kept open: the tool ends right after the capture.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears the message as it returns it, so it is called once and its result kept.
        const char *reason = dlerror();
        why = "cannot load " + path + ": " + (reason ? reason : "unknown error");
        return captureToolNothingCaptured;
    }
    const auto build = reinterpret_cast<const char *(*)()>(dlsym(handle, ORVEL_CAPTURE_WAYLAND_BUILD_SYMBOL));
    const auto capture =
        reinterpret_cast<int (*)(const CaptureToolArguments *, std::string *)>(dlsym(handle, ORVEL_CAPTURE_WAYLAND_ENTRY));
    // The null tests come first because build() is called in the same condition. The builds must
    // match before capture runs: a CaptureToolArguments and a std::string cross the boundary, and
    // both sides must agree on their layout.
    if (!build || !capture || std::strcmp(build(), ORVEL_CAPTURE_WAYLAND_BUILD) != 0) {
        why = path + " does not belong to this capture tool: reinstall Orvel";
        return captureToolNothingCaptured;
    }
    return capture(&args, &why);
}

} // namespace orvel
