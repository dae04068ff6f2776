// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>

namespace orvel {

// Every timer of the program goes through this, so the timings of the paste
// armer, the overlay and the recorder are tested on a manual clock.
class Scheduler {
public:
    using Handle = std::uint64_t;
    virtual ~Scheduler() = default;
    virtual Handle after(double seconds, std::function<void()> fn) = 0;
    virtual Handle every(double seconds, std::function<void()> fn) = 0;
    // Unknown or finished handles are ignored.
    virtual void cancel(Handle handle) = 0;
    // Seconds on a monotonic clock.
    virtual double now() const = 0;
};

} // namespace orvel
