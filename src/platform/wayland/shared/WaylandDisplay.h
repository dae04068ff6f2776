// SPDX-License-Identifier: MIT
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orvel {

// A connection of our own to the Wayland compositor ($WAYLAND_DISPLAY) and
// the globals it announced at connect time. Qt-free: the capture tool uses it
// too. Each service keeps its own connection, so a slow reader of one never
// stalls another's events.
class WaylandDisplay {
public:
    struct Global {
        std::uint32_t name = 0;
        std::string interface;
        std::uint32_t version = 0;
    };

    // Nothing, with a one-line reason, when no compositor answers.
    static std::unique_ptr<WaylandDisplay> connect(std::string &why);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay &) = delete;
    WaylandDisplay &operator=(const WaylandDisplay &) = delete;

    wl_display *get() const { return display_; }
    wl_registry *registry() const { return registry_; }
    const std::vector<Global> &globals() const { return globals_; }
    bool has(const char *interface) const;

    // Binds the first global of the interface at the lower of its version
    // and `maxVersion`; null when the compositor has none.
    void *bind(const wl_interface *interface, std::uint32_t maxVersion, std::uint32_t *bound = nullptr) const;
    // Every global of the interface (outputs, seats), each bound as above.
    std::vector<void *> bindAll(const wl_interface *interface, std::uint32_t maxVersion) const;

    // Sends what is queued and waits for the compositor to have handled it.
    // False when the connection broke.
    bool roundtrip() const;

private:
    WaylandDisplay() = default;
    static void onGlobal(void *data, wl_registry *, std::uint32_t name, const char *interface, std::uint32_t version);
    static void onGlobalRemove(void *data, wl_registry *, std::uint32_t name);

    wl_display *display_ = nullptr;
    wl_registry *registry_ = nullptr;
    std::vector<Global> globals_;
};

// Destroys a proxy with its own destructor request or plain wl_proxy_destroy.
template <class T, void (*Destroy)(T *)>
struct WaylandDeleter {
    void operator()(T *proxy) const
    {
        if (proxy)
            Destroy(proxy);
    }
};
template <class T, void (*Destroy)(T *)>
using WaylandPtr = std::unique_ptr<T, WaylandDeleter<T, Destroy>>;

} // namespace orvel
