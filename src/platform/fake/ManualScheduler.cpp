// SPDX-License-Identifier: MIT
#include "ManualScheduler.h"

#include <algorithm>

namespace orvel {

// Keeps timers by handle and runs them inside advance, earliest first, moving the clock to each
// deadline before its callback. Equal deadlines fire in handle order, and timers started by a
// callback join the same pass if due.
Scheduler::Handle ManualScheduler::after(double seconds, std::function<void()> fn)
{
    const Handle h = next_++;
    timers_.emplace(h, Timer{now_ + std::max(0.0, seconds), 0.0, now_, 0, std::move(fn)});
    return h;
}

Scheduler::Handle ManualScheduler::every(double seconds, std::function<void()> fn)
{
    const Handle h = next_++;
    const double interval = std::max(seconds, 1e-6);
    timers_.emplace(h, Timer{now_ + interval, interval, now_, 0, std::move(fn)});
    return h;
}

void ManualScheduler::cancel(Handle handle) { timers_.erase(handle); }

void ManualScheduler::advance(double seconds)
{
    const double target = now_ + std::max(0.0, seconds);
    // Absorbs rounding: ten steps of 0.1 add up to just under 1, yet a timer due at 1 must fire.
    constexpr double eps = 1e-9;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second.due <= target + eps && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        if (next == timers_.end())
            break;
        now_ = std::max(now_, next->second.due);
        auto fn = next->second.fn; // the callback may cancel or re-arm itself
        if (next->second.interval > 0) {
            Timer &t = next->second;
            // With origin 0 and interval 0.5, the first firing makes fired 1 and the next deadline
            // 1.0.
            t.due = t.origin + double(++t.fired + 1) * t.interval;
        }
        else
            timers_.erase(next);
        fn();
    }
    now_ = target;
}

} // namespace orvel
