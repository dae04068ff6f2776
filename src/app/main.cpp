// SPDX-License-Identifier: MIT
#include "CaptureCommand.h"
#include "DefaultsCommand.h"
#include "DesktopModule.h"
#include "capture/CaptureStorage.h"
#include "kit/QelInstallRecovery.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>
#include <utility>

namespace {

// Starts with a newline so that help() gets a blank line between its two-line introduction and
// this text.
const char usage[] =
    "\n"
    "usage:\n"
    "  orvel                 start Orvel in the system tray (Ctrl+Alt+Super+4: pick a\n"
    "                        window or an area, Ctrl+Alt+Super+5: the screen under the pointer)\n"
    "  orvel settings        open the settings window (starting Orvel if needed)\n"
    "  orvel capture-interactive\n"
    "  orvel capture-screen  start a capture in the running Orvel, as its shortcuts do\n"
    "                        (for desktops where you bind them in the keyboard settings)\n"
    "  orvel capture [--full-screen | --rect x,y,w,h | --window id]\n"
    "                        one capture from a shell; prints the stored file\n"
    "  orvel defaults read [key]\n"
    "  orvel defaults write key [--int|--double|--bool|--string] value\n"
    "  orvel defaults delete key\n"
    "                        read and edit the settings\n"
    "  orvel --version\n";

// The captures folder is the user's own (XDG Pictures may be anywhere).
QString help()
{
    // Only the introduction goes through arg(); the usage text is appended afterwards, so a
    // percent sign added there would not be taken for a placeholder.
    return QStringLiteral("Orvel turns a screenshot into a compact JPEG in %1 and pastes it\n"
                          "where you click next.\n").arg(orvel::displayedCapturesFolder())
        + QString::fromUtf8(usage);
}

} // namespace

// Sorts commands into two groups by the first argument. Tray words are handled before any Qt
// application object exists, because the tray program creates its own QApplication and Qt allows
// one application object per process. The rest run under the QCoreApplication made below, so
// moving that line up would break the tray path.
int main(int argc, char *argv[])
{
    // An update cut short leaves a copy beside the bundle; the bundle itself is whole.
    orvel::qelRecoverInterruptedInstall();
    // Without an argument the empty word matches the table's first row, so plain `orvel` starts
    // the tray with no request.
    const char *command = argc > 1 ? argv[1] : "";
    static const std::pair<const char *, orvel::TrayRequest> trayCommands[] = {
        {"", orvel::TrayRequest::none},
        {"settings", orvel::TrayRequest::settings},
        {"capture-interactive", orvel::TrayRequest::captureInteractive},
        {"capture-screen", orvel::TrayRequest::captureScreen},
    };
    // Whole words are compared: `settings` matches, `setting` falls through to the unknown command
    // error.
    for (const auto &[word, request] : trayCommands)
        if (std::strcmp(command, word) == 0) {
            QString problem;
            // Loaded only once a tray word has matched, so --version and --help work even where
            // loading fails.
            const orvel::DesktopModule *desktop = orvel::DesktopModule::load(problem);
            if (!desktop) {
                QTextStream(stderr) << problem << '\n';
                return 1;
            }
            return desktop->runTray(argc, argv, request);
        }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program name and the command: `orvel defaults read key` leaves `read` and `key`.
    QStringList args = QCoreApplication::arguments().mid(2);
    const QString name = QString::fromLocal8Bit(command);

    if (name == QLatin1String("capture"))
        return orvel::runCaptureCommand(args, out, err);
    if (name == QLatin1String("defaults"))
        return orvel::runDefaultsCommand(args, out, err);
    if (name == QLatin1String("--version")) {
        out << "Orvel " << ORVEL_VERSION << " (" << ORVEL_BUILD_NUMBER << ")\n";
        return 0;
    }
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        out << help();
        return 0;
    }
    // A mistyped command gets its help on stderr with status 2, whereas requested help goes to
    // stdout with 0, which keeps piped output free of errors.
    err << "orvel: unknown command " << name << "\n\n" << help();
    return 2;
}
