// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ScreenSource.h"

#include "X11Connection.h"

#include <memory>
#include <mutex>

namespace orvel {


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
    std::mutex mutex_;
    ReopeningX11Connection conn_;
};

} // namespace orvel
