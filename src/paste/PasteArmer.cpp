// SPDX-License-Identifier: MIT
#include "PasteArmer.h"

#include "HUDWindow.h"
#include "PanelCountdown.h"
#include "PasteRoute.h"
#include "capture/ScreenGeometry.h"
#include "core/Logging.h"
#include "core/Settings.h"

#include <QCoreApplication>

#include <cmath>

namespace orvel {

namespace {

class HiddenCountdown final : public CountdownDisplay {
public:
    void show(const QPointF &) override {}
    void setText(const QString &) override {}
    void orderOut() override {}
};

} // namespace

QString countdownText(int remaining)
{
    //: The countdown beside the pointer while Orvel waits for the click; %1 is the seconds left
    return QCoreApplication::translate("PasteArmer", "Click where to paste · %1 s  (Esc cancels)").arg(remaining);
}

PasteArmer::PasteArmer(Platform &platform, CountdownFactory makeCountdown)
    : platform_(platform), makeCountdown_(std::move(makeCountdown)), self_(this)
{
    if (!makeCountdown_)
        makeCountdown_ = [&platform]() -> std::unique_ptr<CountdownDisplay> {
            // Where the desktop keeps a panel of its own kind above
            // everything (a layer surface), the countdown is one.
            if (std::unique_ptr<FloatingPanel> panel = platform.makeFloatingPanel())
                return std::make_unique<PanelCountdown>(std::move(panel), platform.capabilities().translucentWindows);
            // Where a window cannot be put above the others and near the
            // pointer, the countdown would land anywhere, behind the program
            // the user is about to click, or take its focus; on KWin, Qt's
            // Wayland plugin also held the event loop two seconds showing it.
            // The wait goes on without it, until the click or the time ends it.
            if (!platform.capabilities().countdownOnTop)
                return std::make_unique<HiddenCountdown>();
            return std::make_unique<HUDWindow>();
        };
}

PasteArmer::~PasteArmer()
{
    self_.reset();
    disarm();
}

void PasteArmer::arm(int seconds, std::function<void(PasteOutcome)> onFinish)
{
    if (isArmed_) {
        disarm();
        onFinish_ = nullptr;
    }
    isArmed_ = true;
    ++generation_;
    onFinish_ = std::move(onFinish);
    Scheduler &clock = platform_.scheduler();
    deadline_ = clock.now() + seconds;

    hud_ = makeCountdown_();
    hud_->show(mouseLocation().value_or(QPointF(0, 0)));
    refreshCountdown();

    globalMouse_ = platform_.globalInput().addLeftMouseUpMonitor(self_.weakly([](PasteArmer &a) { a.onClick(); }));
    globalKey_ = platform_.globalInput().addKeyDownMonitor(
        self_.weakly([](PasteArmer &a, std::uint32_t code) { a.onEscape(code, false); }));
    localKey_ = platform_.localKeys().addKeyDownMonitor(
        self_.weakly([](PasteArmer &a, std::uint32_t code) { return a.onEscape(code, true); }));

    timer_ = clock.every(tickInterval, self_.weakly([](PasteArmer &a) { a.tick(); }));
}

void PasteArmer::cancel()
{
    if (!isArmed_)
        return;
    qCDebug(lcPaste) << "paste: the wait was cancelled";
    disarm();
    finish(PasteOutcome::cancelled);
}

void PasteArmer::finish(PasteOutcome outcome)
{
    auto done = std::move(onFinish_);
    onFinish_ = nullptr;
    if (done)
        done(outcome);
}

void PasteArmer::onClick()
{
    if (!isArmed_)
        return;
    disarm(); // the window goes at once; the completion waits for the paste
    platform_.scheduler().after(clickToPasteDelay, self_.weakly([](PasteArmer &a) {
        a.sendPaste(std::nullopt, 0, a.self_.weakly([](PasteArmer &b, PasteOutcome outcome) { b.finish(outcome); }));
    }));
}

bool PasteArmer::onEscape(std::uint32_t keyCode, bool local)
{
    if (keyCode != escapeKeyCode)
        return false;
    cancel();
    // In Orvel's own windows Escape stops here, armed or not.
    return local;
}

void PasteArmer::tick()
{
    if (!deadline_)
        return;
    if (platform_.scheduler().now() >= *deadline_) {
        cancel();
        return;
    }
    refreshCountdown();
}

void PasteArmer::refreshCountdown()
{
    if (!deadline_ || !hud_)
        return;
    const double left = *deadline_ - platform_.scheduler().now();
    // A tiny tolerance keeps 5 s minus a float crumb from showing as 5 twice.
    const int remaining = std::max(0, int(std::ceil(left - 1e-9)));
    hud_->setText(countdownText(remaining));
}

void PasteArmer::disarm()
{
    isArmed_ = false;
    if (timer_)
        platform_.scheduler().cancel(*timer_);
    timer_.reset();
    deadline_.reset();
    if (globalMouse_)
        platform_.globalInput().removeMonitor(std::exchange(globalMouse_, 0));
    if (globalKey_)
        platform_.globalInput().removeMonitor(std::exchange(globalKey_, 0));
    if (localKey_)
        platform_.localKeys().removeMonitor(std::exchange(localKey_, 0));
    if (hud_) {
        hud_->orderOut();
        hud_.reset();
    }
}

void PasteArmer::sendPaste(const std::optional<RunningApplication> &activating, double delay,
                           std::function<void(PasteOutcome)> completion)
{
    if (!platform_.keystrokes().mayControlComputer()) {
        qCDebug(lcPaste) << "paste: not allowed (this desktop lets Orvel type nothing)";
        if (completion)
            completion(PasteOutcome::notAllowed);
        return;
    }
    if (activating && !platform_.workspace().isActive(*activating))
        platform_.workspace().activate(*activating);
    // Queued even without a delay, like the rest of the main-thread steps.
    platform_.scheduler().after(delay, self_.weakly([completion = std::move(completion)](PasteArmer &a) {
        a.paste([completion](PasteOutcome outcome) {
            if (completion)
                completion(outcome);
        });
    }));
}

void PasteArmer::paste(std::function<void(PasteOutcome)> done)
{
    // Asked only now: the click that ended the wait has just moved the focus.
    KeystrokeSender &keys = platform_.keystrokes();
    const QStringList focused = keys.focusedProgramNames();
    lastTarget_ = focused;
    const std::optional<PasteRoute> route = pasteRouteFor(focused, pasteMode());
    if (!route) {
        qCDebug(lcPaste) << "paste: refused, the focused program" << focused << "takes no such contents";
        done(PasteOutcome::refused);
        return;
    }
    Clipboard &clipboard = platform_.clipboard();
    if (route->viaPrimary && !clipboard.copyToPrimary()) {
        qCDebug(lcPaste) << "paste: failed, the primary selection could not be taken for" << focused;
        done(PasteOutcome::failed);
        return;
    }
    const std::uint64_t readsBefore = clipboard.contentReads();
    const bool sent = keys.sendPaste(route->key);
    qCDebug(lcPaste) << "paste:" << (sent ? "keystroke sent to" : "keystroke could not be sent to") << focused
                     << (route->viaPrimary ? "(Shift+Insert, primary selection)" : "");
    if (!sent) {
        done(PasteOutcome::failed);
        return;
    }
    // A keystroke proves nothing: a program that cannot take any of the
    // forms just ignores it. Orvel serves the clipboard, so it sees whether
    // the program asked for the contents.
    awaitRead(generation_, readsBefore, platform_.scheduler().now(), std::move(done));
}

void PasteArmer::awaitRead(std::uint64_t generation, std::uint64_t readsBefore, double sentAt,
                           std::function<void(PasteOutcome)> done)
{
    if (generation != generation_)
        return;
    const double waited = platform_.scheduler().now() - sentAt;
    if (platform_.clipboard().contentReads() > readsBefore) {
        qCDebug(lcPaste) << "paste: done, the program read the clipboard within" << int(std::lround(waited * 1000))
                         << "ms of the keystroke";
        done(PasteOutcome::pasted);
        return;
    }
    if (waited >= readPatience - 1e-9) {
        qCDebug(lcPaste) << "paste: not done," << lastTarget_ << "read nothing of the clipboard in"
                         << int(std::lround(waited * 1000)) << "ms";
        done(PasteOutcome::ignored);
        return;
    }
    platform_.scheduler().after(readPoll, self_.weakly([=, done = std::move(done)](PasteArmer &a) {
        a.awaitRead(generation, readsBefore, sentAt, done);
    }));
}

} // namespace orvel
