// SPDX-License-Identifier: MIT
#include "QtScheduler.h"

#include <QTimer>
#include <cmath>

namespace orvel {

QtScheduler::QtScheduler() { clock_.start(); }

QtScheduler::~QtScheduler() = default; // owner_ deletes the timers

Scheduler::Handle QtScheduler::after(double seconds, std::function<void()> fn)
{
    return start(seconds, false, std::move(fn));
}

Scheduler::Handle QtScheduler::every(double seconds, std::function<void()> fn)
{
    return start(seconds, true, std::move(fn));
}

Scheduler::Handle QtScheduler::start(double seconds, bool repeat, std::function<void()> fn)
{
    const Handle handle = next_++;
    auto *timer = new QTimer(&owner_);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(!repeat);
    // Negative delays count as zero and the rest round to whole milliseconds: 0.0166 s becomes 17
    // ms, 0.0004 s becomes 0.
    timer->setInterval(static_cast<int>(std::llround(std::max(0.0, seconds) * 1000.0)));
    // A single shot drops its handle before fn runs, so a later cancel of that handle finds
    // nothing and does nothing.
    QObject::connect(timer, &QTimer::timeout, &owner_, [this, handle, repeat, fn = std::move(fn)] {
        if (!repeat)
            cancel(handle);
        fn();
    });
    timers_.emplace(handle, timer);
    timer->start();
    return handle;
}

void QtScheduler::cancel(Handle handle)
{
    auto it = timers_.find(handle);
    if (it == timers_.end())
        return;
    it->second->stop();
    // cancel may run inside this timer's own timeout, where deleting at once would destroy the fn
    // still being called.
    it->second->deleteLater();
    timers_.erase(it);
}

double QtScheduler::now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e9; }

} // namespace orvel
