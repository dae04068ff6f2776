// SPDX-License-Identifier: MIT
#include "WaylandDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orvel {

// Opens the connection, lists the globals the compositor announces and binds them on request. The
// registry listener fills the shared list during the first roundtrip, so it is complete when the
// object is handed out, and later dispatching keeps it current. Lookups read only that list and do
// not wait for the compositor.
std::unique_ptr<WaylandDisplay> WaylandDisplay::connect(std::string &why)
{
    std::unique_ptr<WaylandDisplay> self(new WaylandDisplay);
    self->display_ = wl_display_connect(nullptr);
    if (!self->display_) {
        const char *name = std::getenv("WAYLAND_DISPLAY");
        why = std::string("cannot reach the Wayland compositor '") + (name ? name : "wayland-0") + "': "
            + std::strerror(errno);
        return nullptr;
    }
    static const wl_registry_listener listener = {&WaylandDisplay::onGlobal, &WaylandDisplay::onGlobalRemove};
    self->registry_ = wl_display_get_registry(self->display_);
    wl_registry_add_listener(self->registry_, &listener, self.get());
    if (!self->roundtrip()) {
        why = "the Wayland compositor closed the connection";
        return nullptr;
    }
    return self;
}

WaylandDisplay::~WaylandDisplay()
{
    // The registry is a proxy on the connection, so it has to go first.
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

void WaylandDisplay::onGlobal(void *data, wl_registry *, std::uint32_t name, const char *interface,
                              std::uint32_t version)
{
    // The interface name is copied into a std::string, as the pointer is only valid during the
    // callback.
    static_cast<WaylandDisplay *>(data)->globals_.push_back({name, interface, version});
}

void WaylandDisplay::onGlobalRemove(void *data, wl_registry *, std::uint32_t name)
{
    auto &list = static_cast<WaylandDisplay *>(data)->globals_;
    list.erase(std::remove_if(list.begin(), list.end(), [name](const Global &g) { return g.name == name; }),
               list.end());
}

bool WaylandDisplay::has(const char *interface) const
{
    return std::any_of(globals_.begin(), globals_.end(), [interface](const Global &g) { return g.interface == interface; });
}

void *WaylandDisplay::bind(const wl_interface *interface, std::uint32_t maxVersion, std::uint32_t *bound) const
{
    for (const Global &g : globals_) {
        if (g.interface != interface->name)
            continue;
        // Asking for more than was announced is a protocol error. An announced 9 with a maximum of
        // 5 binds 5; an announced 3 binds 3.
        const std::uint32_t version = std::min(g.version, maxVersion);
        if (bound)
            *bound = version;
        return wl_registry_bind(registry_, g.name, interface, version);
    }
    return nullptr;
}

// The caller owns each returned proxy and must destroy it before the connection closes. The list
// is empty when nothing matches.
std::vector<void *> WaylandDisplay::bindAll(const wl_interface *interface, std::uint32_t maxVersion) const
{
    std::vector<void *> out;
    for (const Global &g : globals_)
        if (g.interface == interface->name)
            out.push_back(wl_registry_bind(registry_, g.name, interface, std::min(g.version, maxVersion)));
    return out;
}

bool WaylandDisplay::roundtrip() const { return wl_display_roundtrip(display_) >= 0; }

} // namespace orvel
