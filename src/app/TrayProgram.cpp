// SPDX-License-Identifier: MIT
#include "TrayProgram.h"

#include "AppDelegate.h"
#include "CommandAnswer.h"
#include "CommandServer.h"
#include "RuntimeFolder.h"
#include "SignalWatcher.h"
#include "SingleInstance.h"
#include "TrayStatusItem.h"
#include "capture/CaptureScratch.h"
#include "capture/CaptureToolRun.h"
#include "core/Localization.h"
#include "core/Shortcut.h"
#include "hotkeys/HotkeyManager.h"
#include "overlay/OverlayWindow.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QIcon>
#include <QLocalSocket>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <optional>

// The symbols live in a static library, whose resource initialiser the linker
// would drop unless something refers to it.
static void initSymbolResources() { Q_INIT_RESOURCE(symbols); }

namespace orvel {

namespace {

// The translators' context of what the tray program prints.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TrayProgram)
};

// Without a tray the shortcuts are the way in: say which of them work.
QString noTrayMessage(const HotkeyManager &hotkeys)
{
    const QString settings = QStringLiteral("`orvel settings`");
    if (const std::optional<DesktopKeys> &keys = hotkeys.desktopKeys(); keys && !keys->silentService.isEmpty())
        //: Printed in a terminal; keep the commands between backquotes as they are. %1 names a service, such as
        //: "the desktop portal (xdg-desktop-portal)", %2 is `orvel settings`
        return Texts::tr("orvel: no system tray on this desktop, and %1 did not answer, so Orvel has no shortcuts.\n"
                         "`orvel capture-interactive` and `orvel capture-screen` still work: bind your keys to them in "
                         "the desktop's keyboard settings;\nrun %2 to open the settings.\n")
            .arg(keys->silentService, settings);
    if (!platform().capabilities().globalShortcuts)
        //: Printed in a terminal; keep the commands between backquotes as they are. %1 is `orvel settings`
        return Texts::tr("orvel: no system tray on this desktop, and it does not let programs set their own shortcuts.\n"
                         "In its keyboard settings, bind your keys to `orvel capture-interactive` and `orvel "
                         "capture-screen`;\nrun %1 to open the settings.\n")
            .arg(settings);
    QStringList working, taken;
    for (ShortcutSlot slot : {ShortcutSlot::interactive, ShortcutSlot::fullScreen})
        (hotkeys.failed().count(slot) ? taken : working) << displayString(shortcut(slot));
    if (taken.isEmpty())
        //: Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`
        return Texts::tr("orvel: no system tray on this desktop. The shortcuts %1 and %2 still work;\n"
                         "run %3 to open the settings.\n")
            .arg(working[0], working[1], settings);
    if (working.isEmpty())
        //: Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`
        return Texts::tr("orvel: no system tray on this desktop, and the shortcuts %1 and %2 are taken by another "
                         "program;\nrun %3 to choose others.\n")
            .arg(taken[0], taken[1], settings);
    //: Printed in a terminal; %1 and %2 are shortcuts, %3 is `orvel settings`
    return Texts::tr("orvel: no system tray on this desktop. The shortcut %1 still works; %2 is taken by another "
                     "program.\nRun %3 to choose another one.\n")
        .arg(working[0], taken[0], settings);
}

// What a later start sends to the running program through its socket.
QByteArray requestWord(TrayRequest request)
{
    switch (request) {
    case TrayRequest::settings: return "settings";
    case TrayRequest::captureInteractive: return "capture-interactive";
    case TrayRequest::captureScreen: return "capture-screen";
    case TrayRequest::none: break;
    }
    return "hello";
}

// Carries out a request; true when `report` will be told how the capture it
// started ended.
bool carryOut(const QByteArray &word, AppDelegate &delegate, CaptureReport report = {})
{
    if (word.startsWith("settings")) {
        delegate.openSettingsWindow();
        return false;
    }
    const bool reported = bool(report);
    if (word.startsWith("capture-interactive"))
        delegate.interactiveCapture(std::move(report));
    else if (word.startsWith("capture-screen"))
        delegate.fullScreenCapture(std::move(report));
    else
        return false;
    return reported;
}

bool isCaptureRequest(TrayRequest request)
{
    return request == TrayRequest::captureInteractive || request == TrayRequest::captureScreen;
}

} // namespace

int runTrayProgram(int &argc, char **argv, TrayRequest request)
{
    QTextStream err(stderr);
    if (const QString problem = desktopProblem(); !problem.isEmpty()) {
        err << problem;
        return 3;
    }
    QString problem;
    const std::optional<QString> folder = runtimeFolder(problem);
    if (!folder) {
        err << "orvel: " << problem << ".\nSet XDG_RUNTIME_DIR to a private folder, or remove that one.\n";
        return 4;
    }
    SingleInstance instance(*folder);
    // A capture handed over is waited for, and told as `orvel capture` tells it.
    QByteArray answer;
    const bool waits = isCaptureRequest(request);
    switch (instance.claim(requestWord(request), waits ? &answer : nullptr, captureAnswerSeconds * 1000)) {
    case SingleInstance::Outcome::first:
        break;
    case SingleInstance::Outcome::handedOver: {
        if (request == TrayRequest::none)
            err << "orvel: already running.\n";
        if (!waits)
            return 0;
        const QCoreApplication command(argc, argv); // for the translations only
        installTranslations();
        QTextStream out(stdout);
        return printCommandAnswer(answer, out, err);
    }
    case SingleInstance::Outcome::failed:
        err << "orvel: " << instance.problem() << ".\n";
        return 4;
    }
    // Raw files of captures that a crash or a kill cut short.
    CaptureScratch::sweepStale();

    // Orvel's windows live where its backend does: on the X server, or as
    // the compositor's own clients in a Wayland session.
    qputenv("QT_QPA_PLATFORM", platform().qtPlatformName());
    QApplication app(argc, argv);
    installTranslations();
    initSymbolResources();
    QApplication::setApplicationName(QStringLiteral("Orvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvel/AppIcon.svg")));

    // Listening comes first: later starts are waiting for it. The requests
    // are carried out once the delegate is there.
    AppDelegate *carrier = nullptr;
    CommandServer server([&carrier](const QByteArray &line, QLocalSocket *client) {
        // The command waits on the connection for its capture's outcome.
        CaptureReport report = [asker = QPointer<QLocalSocket>(client)](const CaptureOutcome &outcome) {
            if (!asker)
                return;
            asker->write(commandAnswer(outcome));
            asker->disconnectFromServer();
        };
        if (!carrier || !carryOut(line, *carrier, std::move(report)))
            client->disconnectFromServer();
    });
    if (QString why; !server.listen(instance.socketPath(), why))
        err << "orvel: cannot listen on " << instance.socketPath() << ": " << why << '\n';

    // A stop signal (logout, kill, Ctrl+C) quits as the menu does.
    SignalWatcher stop;
    QObject::connect(&stop, &SignalWatcher::stopRequested, &app, [] { QCoreApplication::quit(); });

    AppDelegate::Parts parts;
    // Made even without a tray: at login the panel often starts after Orvel,
    // and the icon then shows up as soon as a tray appears.
    parts.makeStatusItem = [] { return std::make_unique<TrayStatusItem>(); };
    parts.makeOverlaySurface = makeOverlaySurface;
    AppDelegate delegate(platform(), std::move(parts));

    carrier = &delegate;

    // Launched from inside the application loop: a desktop may keep the
    // launch waiting for the user (GNOME's dialog for the shortcuts), and a
    // Quit or a stop signal meanwhile ends the waits and the loop at once,
    // where before the loop runs Qt would drop it.
    QTimer::singleShot(0, &app, [&delegate, &err, request] {
        delegate.applicationDidFinishLaunching();
        if (!QSystemTrayIcon::isSystemTrayAvailable()) {
            err << noTrayMessage(*delegate.hotkeys());
            err.flush();
        }
        carryOut(requestWord(request), delegate);
    });
    const int status = app.exec();
    // Captures still running end now (their tools stopped, their raw files
    // removed) rather than holding the exit up.
    cancelRunningCaptures();
    QThreadPool::globalInstance()->waitForDone();
    return status;
}

} // namespace orvel
