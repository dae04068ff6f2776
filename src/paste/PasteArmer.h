#pragma once

#include "CountdownDisplay.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvel {

// Waits for the user's next click anywhere on the desktop, with a countdown
// window, then sends the paste keystroke so the capture lands where the user
// clicked. Escape, the time limit or cancel() end the wait without pasting.
// Main thread only; every timing goes through the platform's scheduler.
class PasteArmer {
public:
    static constexpr double tickInterval = 0.2;
    static constexpr double clickToPasteDelay = 0.18;
    static constexpr std::uint32_t escapeKeyCode = 53;

    // The factory makes the countdown window of each wait; by default the
    // real one.
    explicit PasteArmer(Platform &platform, CountdownFactory makeCountdown = {});
    ~PasteArmer();
    PasteArmer(const PasteArmer &) = delete;
    PasteArmer &operator=(const PasteArmer &) = delete;

    // Starts a wait of `seconds`; onFinish gets true when it ended with a
    // click (after the paste was sent or refused), false otherwise. A wait
    // already running is replaced and its completion dropped uncalled.
    void arm(int seconds, std::function<void(bool pasted)> onFinish);
    // Ends a running wait with false; nothing when idle or already pasting.
    void cancel();
    // Sends the paste keystroke after `delay` seconds, first bringing
    // `activating` forward when it is not. Without the right to control the
    // computer the completion runs at once and nothing is sent.
    void sendPaste(const std::optional<RunningApplication> &activating, double delay,
                   std::function<void()> completion);

    bool isArmed() const { return isArmed_; }

private:
    void disarm();
    void tick();
    void refreshCountdown();
    void finish(bool pasted);
    void onClick();
    bool onEscape(std::uint32_t keyCode, bool local);
    template <class F>
    auto weakly(F f);

    Platform &platform_;
    CountdownFactory makeCountdown_;
    bool isArmed_ = false;
    GlobalInputMonitor::Token globalMouse_ = 0;
    GlobalInputMonitor::Token globalKey_ = 0;
    LocalKeyMonitor::Token localKey_ = 0;
    std::optional<Scheduler::Handle> timer_;
    std::optional<double> deadline_;
    std::unique_ptr<CountdownDisplay> hud_;
    std::function<void(bool)> onFinish_;
    // Callbacks hold this weakly and do nothing once the armer is gone.
    std::shared_ptr<PasteArmer *> self_;
};

// The countdown text for the seconds left.
QString countdownText(int remaining);

} // namespace orvel
