// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <map>

class QTimer;

namespace orvel {

// Main-thread timers on the Qt event loop.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    Handle after(double seconds, std::function<void()> fn) override;
    Handle every(double seconds, std::function<void()> fn) override;
    void cancel(Handle handle) override;
    double now() const override;

private:
    Handle start(double seconds, bool repeat, std::function<void()> fn);
    // Parent of the timers, so destroying the scheduler deletes those still pending and their
    // callbacks never run.
    QObject owner_;
    QElapsedTimer clock_;
    // Holds pointers it does not own; a handle missing here was cancelled or belonged to a single
    // shot that fired.
    std::map<Handle, QTimer*> timers_;
    Handle next_ = 1;
};

} // namespace orvel
