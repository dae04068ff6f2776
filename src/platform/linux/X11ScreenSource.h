#pragma once

#include "../ScreenSource.h"

#include <memory>
#include <mutex>

namespace orvel {

class X11Connection;

// Monitors from RandR and the pointer from the X server, on a connection of
// its own (the capture worker thread reads it too). Without a display it
// reports no monitor and no pointer.
class X11ScreenSource final : public ScreenSource {
public:
    X11ScreenSource();
    ~X11ScreenSource() override;
    std::vector<MonitorInfo> monitors() override;
    std::optional<RootPoint> pointer() override;

private:
    X11Connection *connection();
    std::mutex mutex_;
    std::unique_ptr<X11Connection> conn_;
};

} // namespace orvel
