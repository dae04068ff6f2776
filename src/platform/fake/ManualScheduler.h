// SPDX-License-Identifier: MIT
#pragma once

#include "../Scheduler.h"

#include <map>
#include <utility>

namespace orvel {

// A clock that moves only when a test says so; due timers fire in time order.
class ManualScheduler final : public Scheduler {
public:
    Handle after(double seconds, std::function<void()> fn) override;
    Handle every(double seconds, std::function<void()> fn) override;
    void cancel(Handle handle) override;
    double now() const override { return now_; }

    // Moves the clock forward, firing every timer that falls due on the way.
    void advance(double seconds);
    std::size_t pending() const { return timers_.size(); }

private:
    struct Timer {
        double due;
        double interval; // 0 for one-shot timers
        double origin;   // repeats fall at origin + k * interval, free of summed rounding
        long long fired = 0;
        std::function<void()> fn;
    };
    std::map<Handle, Timer> timers_;
    Handle next_ = 1;
    double now_ = 0;
};

} // namespace orvel
