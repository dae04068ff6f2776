// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureOutcome.h"
#include "StatusItem.h"
#include "capture/CaptureResult.h"
#include "capture/CaptureTarget.h"
#include "overlay/OverlayController.h"
#include "paste/PasteArmer.h"
#include "core/WeakSelf.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvel {

class HotkeyManager;
class SettingsWindowController;

// The spine of the program: owns the status item, the hotkeys, the overlay,
// the paste armer and the settings window, and turns every capture request
// into a capture on a worker thread, then into clipboard contents, a status
// symbol, a notification and, as the user chose, a paste.
class AppDelegate {
public:
    // What differs between the real program and its tests.
    struct Parts {
        std::function<std::unique_ptr<StatusItem>()> makeStatusItem;
        CountdownFactory makeCountdown;           // empty: the real countdown window
        OverlaySurfaceFactory makeOverlaySurface; // the overlay windows
        // The capture itself; runs on a worker thread, throws on failure.
        std::function<CaptureResult(const CaptureTarget &)> capture;
        // Runs a job off the main thread (the global thread pool by default).
        std::function<void(std::function<void()>)> runInBackground;
        // Opens the settings window (the real one by default).
        std::function<void(AppDelegate &)> showSettings;
    };

    AppDelegate(Platform &platform, Parts parts);
    ~AppDelegate();
    AppDelegate(const AppDelegate &) = delete;
    AppDelegate &operator=(const AppDelegate &) = delete;

    void applicationDidFinishLaunching();

    // Menu actions; a command that asked for the capture is told how it
    // ended through `report`.
    void fullScreenCapture(CaptureReport report = {});
    void interactiveCapture(CaptureReport report = {});
    void recopyLast();
    void revealLast();
    void openFolder();
    void toggleLoginItem();

    // The flow.
    void startFullScreenCapture(bool cancelPendingPaste, CaptureReport report = {});
    void startInteractiveCapture(CaptureReport report = {});
    void beginCapture(const CaptureTarget &target, const std::optional<RunningApplication> &frontApp,
                      CaptureReport report = {});
    void finishCapture(const CaptureResult &result, const std::optional<RunningApplication> &frontApp);
    void reportCaptureFailure(const QString &message);
    void pasteFinished(PasteOutcome outcome, const QString &summary);
    void flashSuccess();
    void setStatusSymbol(const QString &name);
    void postNotification(const QString &title, const QString &body);
    void reportUnavailableShortcuts();
    // The settings file could not be read and was moved to `copy`.
    void reportSettingsSetAside(const QString &copy);
    void openSettingsWindow();
    void rebuildMenu();

    const std::optional<CaptureResult> &lastResult() const { return lastResult_; }
    HotkeyManager *hotkeys() const { return hotkeys_.get(); }
    PasteArmer &armer() { return armer_; }
    OverlayController &overlay() { return overlay_; }

private:
    void openOverlay(const std::optional<RunningApplication> &frontApp);
    // Runs fn on the main thread later, unless the delegate is gone by then.
    static void postToMain(std::weak_ptr<AppDelegate *> weak, std::function<void(AppDelegate &)> fn);

    Platform &platform_;
    Parts parts_;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<HotkeyManager> hotkeys_;
    OverlayController overlay_;
    PasteArmer armer_;
    std::unique_ptr<SettingsWindowController> settingsWindow_;
    std::optional<CaptureResult> lastResult_;
    std::optional<Scheduler::Handle> flashReset_;
    // The commands waiting for the open overlay's answer.
    std::vector<CaptureReport> overlayReports_;
    WeakSelf<AppDelegate> self_;
};

} // namespace orvel
