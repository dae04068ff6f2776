// SPDX-License-Identifier: MIT
#include "AppDelegate.h"

#include "StatusMenu.h"
#include "capture/CaptureError.h"
#include "capture/CapturePublisher.h"
#include "capture/CaptureStorage.h"
#include "capture/ScreenCapture.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "hotkeys/HotkeyManager.h"
#include "kit/QelKit.h"
#include "kit/QelKitMenu.h"
#include "kit/QelRemote.h"
#include "kit/QelUpdater.h"
#include "paste/ProgramName.h"
#include "settings/SettingsWindowController.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QUrl>

#include <utility>

namespace orvel {

namespace {
constexpr double successFlash = 0.9;
constexpr double immediatePasteDelay = 0.25;

// The translators' context of the notifications.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(AppDelegate)
};
} // namespace

AppDelegate::AppDelegate(Platform &platform, Parts parts)
    : platform_(platform), parts_(std::move(parts)), overlay_(platform, parts_.makeOverlaySurface),
      armer_(platform, parts_.makeCountdown), self_(this)
{
    if (!parts_.capture)
        parts_.capture = [](const CaptureTarget &t) { return captureScreen(t); };
    if (!parts_.runInBackground)
        parts_.runInBackground = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
}

AppDelegate::~AppDelegate()
{
    SettingsStore::standard().setSetAsideHandler({});
    self_.reset();
    if (flashReset_)
        platform_.scheduler().cancel(*flashReset_);
}

// The weak reference is checked when the queued call runs, not when it is posted, so a delegate
// destroyed in between is noticed.
void AppDelegate::postToMain(std::weak_ptr<AppDelegate *> weak, std::function<void(AppDelegate &)> fn)
{
    // Safe from any thread: only the queued call touches the delegate, on the main thread.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [weak = std::move(weak), fn = std::move(fn)] {
            if (auto self = weak.lock())
                fn(**self);
        },
        Qt::QueuedConnection);
}

void AppDelegate::applicationDidFinishLaunching()
{
    // The store moves an unreadable settings file aside once, at the read
    // that finds it, maybe on the capture worker: the user hears of it once,
    // from the main thread.
    SettingsStore::standard().setSetAsideHandler([weak = self_.weak()](const QString &copy) {
        postToMain(weak, [copy](AppDelegate &d) { d.reportSettingsSetAside(copy); });
    });
    registerDefaultSettings();
    setKitSettingsHook(self_.weakly([](AppDelegate &d) { d.openSettingsWindow(); }));
    // The update alert's first button hands the current status to the installer.
    QelRemote::setInstallHandler([](const QVariantMap &) {
        QelUpdater::shared().updateClicked([] { return QelRemote::shared().status(); });
    });
    QelRemote::start(QStringLiteral("orvel"));
    statusItem_ = parts_.makeStatusItem();
    setStatusSymbol(StatusItem::idle);
    hotkeys_ = std::make_unique<HotkeyManager>(platform_.hotkeys(), self_.weakly([](AppDelegate &d, ShortcutSlot slot) {
                                                   if (slot == ShortcutSlot::fullScreen)
                                                       d.startFullScreenCapture(false);
                                                   else
                                                       d.startInteractiveCapture();
                                               }));
    hotkeys_->registerAll();
    // A desktop that asks before a program may type (GNOME, at each session)
    // asks now: asked at the first paste, that paste would be lost.
    if (pasteBehavior() != PasteBehavior::manual)
        platform_.keystrokes().mayControlComputer();
    rebuildMenu();
    const std::optional<DesktopKeys> &keys = hotkeys_->desktopKeys();
    if (!hotkeys_->failed().empty() || (keys && !keys->silentService.isEmpty()))
        reportUnavailableShortcuts();
    // Notifications need no authorisation on this desktop.
}

void AppDelegate::fullScreenCapture(CaptureReport report) { startFullScreenCapture(true, std::move(report)); }
void AppDelegate::interactiveCapture(CaptureReport report) { startInteractiveCapture(std::move(report)); }

void AppDelegate::startFullScreenCapture(bool cancelPendingPaste, CaptureReport report)
{
    if (cancelPendingPaste)
        armer_.cancel();
    beginCapture(CaptureTarget::fullScreen(), platform_.workspace().frontApplication(), std::move(report));
}

void AppDelegate::startInteractiveCapture(CaptureReport report)
{
    if (report)
        overlayReports_.push_back(std::move(report));
    if (overlay_.isActive()) {
        overlay_.captureScreenUnderPointer();
        return;
    }
    armer_.cancel();
    const std::optional<RunningApplication> frontApp = platform_.workspace().frontApplication();
    // The overlay may paint a picture of the screen: Orvel's last
    // notification (the cancelled paste's too) is gone from it first.
    platform_.notifier().withdraw(self_.weakly([frontApp](AppDelegate &d) { d.openOverlay(frontApp); }));
}

void AppDelegate::openOverlay(const std::optional<RunningApplication> &frontApp)
{
    // A second press while the notification went: as with the overlay open.
    if (overlay_.isActive()) {
        overlay_.captureScreenUnderPointer();
        return;
    }
    overlay_.begin(self_.weakly([frontApp](AppDelegate &d, std::optional<CaptureTarget> target) {
        // Every command that asked while the overlay was open hears of the one capture.
        std::vector<CaptureReport> waiting = std::exchange(d.overlayReports_, {});
        CaptureReport report = [waiting = std::move(waiting)](const CaptureOutcome &outcome) {
            for (const CaptureReport &r : waiting)
                r(outcome);
        };
        if (target)
            d.beginCapture(*target, frontApp, std::move(report));
        else
            report(CaptureOutcome{});
    }));
}

void AppDelegate::beginCapture(const CaptureTarget &target, const std::optional<RunningApplication> &frontApp,
                               CaptureReport report)
{
    const auto failed = [report](const QString &message) {
        return [message, report](AppDelegate &d) {
            d.reportCaptureFailure(message);
            if (report)
                report(CaptureOutcome{CaptureOutcome::Kind::failed, {}, message});
        };
    };
    // The job only reads what it is given; the outcome comes back to the main
    // thread. It starts once Orvel's last notification is off the screen.
    const auto job = [weak = self_.weak(), capture = parts_.capture, target, frontApp, report, failed] {
        try {
            CaptureResult result = capture(target);
            postToMain(weak, [result, frontApp, report](AppDelegate &d) {
                d.finishCapture(result, frontApp);
                if (report)
                    report(CaptureOutcome{CaptureOutcome::Kind::stored, result, {}});
            });
        } catch (const CaptureError &e) {
            postToMain(weak, failed(e.message()));
        } catch (const CaptureLaunchError &e) {
            postToMain(weak, failed(e.message()));
        } catch (const std::exception &e) {
            // Anything else escaping the worker would end the whole program.
            postToMain(weak, failed(unexpectedCaptureFailure(e.what())));
        } catch (...) {
            postToMain(weak, failed(unexpectedCaptureFailure(nullptr)));
        }
    };
    platform_.notifier().withdraw(self_.weakly([job](AppDelegate &d) { d.parts_.runInBackground(job); }));
}

void AppDelegate::finishCapture(const CaptureResult &result, const std::optional<RunningApplication> &frontApp)
{
    lastResult_ = result;
    publishCapture(result);
    rebuildMenu();
    const QString summary = captureSummary(result);
    PasteBehavior behavior = pasteBehavior();
    // Where the desktop tells of no click and no switch to another window
    // (GNOME), nothing could end the wait but its time: the capture is ready
    // for Ctrl+V instead, as the menu says.
    const Capabilities can = platform_.capabilities();
    if (behavior == PasteBehavior::waitForClick && !can.clickWatch && !can.activationWatch)
        behavior = PasteBehavior::manual;
    switch (behavior) {
    case PasteBehavior::waitForClick:
        setStatusSymbol(StatusItem::waiting);
        armer_.arm(effectiveWaitSeconds(),
                   self_.weakly([summary](AppDelegate &d, PasteOutcome outcome) { d.pasteFinished(outcome, summary); }));
        break;
    case PasteBehavior::immediate:
        armer_.sendPaste(frontApp, immediatePasteDelay,
                         self_.weakly([summary](AppDelegate &d, PasteOutcome outcome) { d.pasteFinished(outcome, summary); }));
        break;
    case PasteBehavior::manual:
        //: Notification body; %1 is the capture's size, such as "1800×1125 · 244 KB"
        postNotification(Texts::tr("Capture ready"), Texts::tr("%1 · Ctrl+V to paste").arg(summary));
        break;
    }
}

void AppDelegate::reportCaptureFailure(const QString &message)
{
    postNotification(Texts::tr("Capture failed"), message);
}

void AppDelegate::pasteFinished(PasteOutcome outcome, const QString &summary)
{
    if (outcome == PasteOutcome::pasted) {
        flashSuccess();
        return;
    }
    setStatusSymbol(StatusItem::idle);
    if (outcome == PasteOutcome::cancelled) {
        const QString folder = displayedCapturesFolder();
        //: Notification body; %1 is the capture's size, %2 the folder it is stored in
        postNotification(Texts::tr("Paste cancelled"), Texts::tr("%1 · kept in %2, Ctrl+V still works").arg(summary, folder));
        return;
    }
    if (outcome == PasteOutcome::ignored) {
        const QString program = programName(armer_.lastTarget());
        QString body;
        if (program.isEmpty())
            //: Notification body: the paste keystroke went out, but the program read nothing of the clipboard
            body = Texts::tr("The program took nothing from the clipboard; the capture is still there, Ctrl+V pastes "
                             "it elsewhere");
        else
            //: Notification body; %1 is the program the paste went to, such as "Thunar"
            body = Texts::tr("%1 took nothing from the clipboard; the capture is still there, Ctrl+V pastes it "
                             "elsewhere")
                       .arg(program);
        postNotification(Texts::tr("Not pasted"), body);
        return;
    }
    // Nothing arrived: say why, and that the capture is on the clipboard.
    QString why;
    switch (outcome) {
    case PasteOutcome::refused:
        why = pasteMode() == PasteMode::imageJPEG
                  //: The reason in "Not pasted"'s notification
                  ? Texts::tr("a terminal cannot take a picture")
                  //: The reason in "Not pasted"'s notification
                  : Texts::tr("a terminal cannot take a file");
        break;
    case PasteOutcome::notAllowed:
        //: The reason in "Not pasted"'s notification
        why = Texts::tr("this desktop does not let Orvel type");
        break;
    default:
        //: The reason in "Not pasted"'s notification
        why = Texts::tr("the paste keystroke could not be sent");
        break;
    }
    //: Notification title: the capture (feminine in French) was not pasted
    postNotification(Texts::tr("Not pasted"),
                     //: Notification body; %1 is the capture's size, %2 the reason, such as "a terminal cannot take a file"
                     Texts::tr("%1 · %2; it is on the clipboard, Ctrl+V pastes it elsewhere").arg(summary, why));
}

void AppDelegate::flashSuccess()
{
    setStatusSymbol(StatusItem::success);
    if (flashReset_)
        platform_.scheduler().cancel(*flashReset_);
    flashReset_ = platform_.scheduler().after(successFlash, self_.weakly([](AppDelegate &d) {
        d.flashReset_.reset();
        d.setStatusSymbol(StatusItem::idle);
    }));
}

void AppDelegate::setStatusSymbol(const QString &name)
{
    if (statusItem_)
        statusItem_->setSymbol(name);
}

void AppDelegate::postNotification(const QString &title, const QString &body) { platform_.notifier().post(title, body); }

void AppDelegate::recopyLast()
{
    if (lastResult_)
        publishCapture(*lastResult_);
}

void AppDelegate::revealLast()
{
    if (lastResult_)
        platform_.opener().revealFile(lastResult_->fileURL.toLocalFile());
}

void AppDelegate::openFolder() { platform_.opener().openUrl(QUrl::fromLocalFile(capturesFolder())); }

void AppDelegate::toggleLoginItem()
{
    LoginItem &item = platform_.loginItem();
    if (const std::optional<QString> error = item.setEnabled(!item.isEnabled()))
        //: Title of the notification that says why launching at login could not be set
        postNotification(Texts::tr("Launch at login"), *error);
    rebuildMenu();
}

void AppDelegate::reportUnavailableShortcuts()
{
    // Nothing refused the keys: the service that binds them is not there.
    if (const std::optional<DesktopKeys> &keys = hotkeys_->desktopKeys(); keys && !keys->silentService.isEmpty()) {
        //: Notification title: no shortcut works, because a service of the desktop did not answer
        postNotification(Texts::tr("Shortcuts unavailable"),
                         //: Notification body; %1 names the service, such as "the desktop portal (xdg-desktop-portal)"
                         Texts::tr("%1 did not answer. The commands orvel capture-interactive and orvel capture-screen "
                                   "still work.")
                             .arg(keys->silentService));
        return;
    }
    QStringList titles;
    for (ShortcutSlot slot : hotkeys_->failed())
        titles << slotTitle(slot);
    const QString joined = titles.join(QStringLiteral(", "));
    // The entry named is the menu's own, so that the two cannot drift apart.
    const QString entry = kitSettingsEntryTitle();
    postNotification(Texts::tr("Shortcut unavailable"),
                     //: %1 names the captures whose shortcut is taken, %2 is the menu entry "Settings…"
                     Texts::tr("%1: already in use. Menu → %2 to choose another one.").arg(joined, entry));
}

void AppDelegate::reportSettingsSetAside(const QString &copy)
{
    //: Notification title: the settings file could not be read, and the settings are back to their defaults
    postNotification(Texts::tr("Settings could not be read"),
                     //: Notification body; %1 is the full path of the copy the unreadable settings file was moved to
                     Texts::tr("The unreadable file was moved to %1; the settings are back to their defaults.").arg(copy));
}

void AppDelegate::rebuildMenu()
{
    if (!statusItem_ || !hotkeys_)
        return;
    StatusMenuActions actions;
    actions.interactiveCapture = self_.weakly([](AppDelegate &d) { d.interactiveCapture(); });
    actions.fullScreenCapture = self_.weakly([](AppDelegate &d) { d.fullScreenCapture(); });
    actions.recopyLast = self_.weakly([](AppDelegate &d) { d.recopyLast(); });
    actions.revealLast = self_.weakly([](AppDelegate &d) { d.revealLast(); });
    actions.openFolder = self_.weakly([](AppDelegate &d) { d.openFolder(); });
    actions.toggleLoginItem = self_.weakly([](AppDelegate &d) { d.toggleLoginItem(); });
    bindSettingActions(actions, self_.weakly([](AppDelegate &d) { d.rebuildMenu(); }));
    const StatusMenuState state{lastResult_, hotkeys_->failed(), hotkeys_->desktopKeys(),
                                platform_.loginItem().isEnabled(), platform_.capabilities()};
    statusItem_->setMenu(statusMenuModel(state, actions));
}

void AppDelegate::openSettingsWindow()
{
    if (parts_.showSettings) {
        parts_.showSettings(*this);
        return;
    }
    if (!settingsWindow_)
        settingsWindow_ = std::make_unique<SettingsWindowController>(*hotkeys_, self_.weakly([](AppDelegate &d) {
                                                                         d.rebuildMenu();
                                                                     }));
    settingsWindow_->show();
}

} // namespace orvel
