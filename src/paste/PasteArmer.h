// SPDX-License-Identifier: MIT
#pragma once

#include "CountdownDisplay.h"
#include "core/WeakSelf.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <optional>

namespace orvel {

// How a wait or a paste ended.
enum class PasteOutcome {
    pasted,     // the program that had the focus read the contents after the keystroke
    ignored,    // the keystroke went out, but the program read none of the contents' forms
    cancelled,  // Escape, the time limit or cancel(): nothing sent
    notAllowed, // Orvel may not send keystrokes on this desktop
    refused,    // the focused program cannot take this kind of contents (a terminal, a picture)
    failed,     // the keystroke could not be sent
};

// Waits for the user's next click anywhere on the desktop, with a countdown
// window, then sends the paste keystroke so the capture lands where the user
// clicked. Escape, the time limit or cancel() end the wait without pasting.
// Main thread only; every timing goes through the platform's scheduler.
class PasteArmer {
public:
    static constexpr double tickInterval = 0.2;
    static constexpr double clickToPasteDelay = 0.18;
    static constexpr std::uint32_t escapeKeyCode = 53;
    // How long after the keystroke the program has to ask for the contents
    // before the paste counts as not done, and how often that is looked at.
    static constexpr double readPatience = 1.5;
    static constexpr double readPoll = 0.05;

    // The factory makes the countdown window of each wait; by default the
    // real one.
    explicit PasteArmer(Platform &platform, CountdownFactory makeCountdown = {});
    ~PasteArmer();
    PasteArmer(const PasteArmer &) = delete;
    PasteArmer &operator=(const PasteArmer &) = delete;

    // Starts a wait of `seconds`; onFinish gets the outcome of the paste
    // after a click, `cancelled` when the wait ended without one. A wait
    // already running is replaced and its completion dropped uncalled.
    void arm(int seconds, std::function<void(PasteOutcome)> onFinish);
    // Ends a running wait as cancelled; nothing when idle or already pasting.
    void cancel();
    // Sends the paste keystroke after `delay` seconds, first bringing
    // `activating` forward when it is not, in the way the program that has
    // the focus then pastes the current mode's contents. Without the right to
    // control the computer the completion runs at once and nothing is sent.
    // A keystroke that went out is a paste once the program asks for the
    // contents, and `ignored` when it has not within readPatience.
    void sendPaste(const std::optional<RunningApplication> &activating, double delay,
                   std::function<void(PasteOutcome)> completion);

    bool isArmed() const { return isArmed_; }
    // The names the desktop knew the program of the last paste keystroke by,
    // as the last completion found them; empty when unknown.
    const QStringList &lastTarget() const { return lastTarget_; }

private:
    void disarm();
    void tick();
    void refreshCountdown();
    void finish(PasteOutcome outcome);
    void paste(std::function<void(PasteOutcome)> done);
    void awaitRead(std::uint64_t generation, std::uint64_t readsBefore, double sentAt,
                   std::function<void(PasteOutcome)> done);
    void onClick();
    bool onEscape(std::uint32_t keyCode, bool local);

    Platform &platform_;
    CountdownFactory makeCountdown_;
    bool isArmed_ = false;
    GlobalInputMonitor::Token globalMouse_ = 0;
    GlobalInputMonitor::Token globalKey_ = 0;
    LocalKeyMonitor::Token localKey_ = 0;
    std::optional<Scheduler::Handle> timer_;
    std::optional<double> deadline_;
    std::unique_ptr<CountdownDisplay> hud_;
    std::function<void(PasteOutcome)> onFinish_;
    QStringList lastTarget_;
    // Bumped by each arm(): a paste still waiting for its reader when a new
    // wait starts ends without a word, like the wait it came from.
    std::uint64_t generation_ = 0;
    // Callbacks hold this weakly and do nothing once the armer is gone.
    WeakSelf<PasteArmer> self_;
};

// The countdown text for the seconds left.
QString countdownText(int remaining);

} // namespace orvel
