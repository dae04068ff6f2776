#pragma once

#include "KeyLayout.h"
#include "Scheduler.h"
#include "ScreenSource.h"

#include <memory>

namespace orvel {

// The platform services the logic is written against. The real backend talks
// to the X server; the fake one keeps everything in memory for tests.
class Platform {
public:
    virtual ~Platform() = default;
    virtual ScreenSource &screens() = 0;
    virtual KeyLayout &keyLayout() = 0;
    // Main-thread timers.
    virtual Scheduler &scheduler() = 0;
};

// The process-wide backend, made by makePlatform() on first use.
Platform &platform();
// Picks the backend: the X11 one, or the in-memory one when ORVEL_PLATFORM=fake.
std::unique_ptr<Platform> makePlatform();
// Replaces the process-wide backend (tests); returns the previous one.
std::unique_ptr<Platform> installPlatform(std::unique_ptr<Platform> platform);

} // namespace orvel
