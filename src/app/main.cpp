// SPDX-License-Identifier: MIT
#include "CaptureCommand.h"
#include "CommandAnswer.h"
#include "DefaultsCommand.h"
#include "DesktopModule.h"
#include "OrvelBuild.h"
#include "capture/CaptureStorage.h"
#include "core/Localization.h"
#include "kit/QelInstallRecovery.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <utility>

namespace {

// The translators' context of what `orvel` itself prints.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// The captures folder is the user's own (XDG Pictures may be anywhere).
QString description()
{
    //: `orvel --help`, its first lines; %1 is the captures folder, such as ~/Pictures/Orvel
    const QString intro = Texts::tr("Orvel turns a screenshot into a compact JPEG in %1 and pastes it\n"
                                    "where you click next.\n")
                              .arg(orvel::displayedCapturesFolder());
    //: `orvel --help`: keep the commands and the columns; translate the words. %1 is a number of seconds, %2 an exit status
    const QString commands = Texts::tr("Commands:\n"
                                       "  (none)                start Orvel in the system tray (Ctrl+Alt+Super+4: pick a\n"
                                       "                        window or an area, Ctrl+Alt+Super+5: the screen under the pointer)\n"
                                       "  orvel settings        open the settings window (starting Orvel if needed)\n"
                                       "  orvel capture-interactive\n"
                                       "  orvel capture-screen  start a capture in the running Orvel, as its shortcuts do\n"
                                       "                        (for desktops where you bind them in the keyboard settings),\n"
                                       "                        and print its outcome as orvel capture does; they wait %1 s\n"
                                       "                        at most, and a cancelled capture ends with status %2\n"
                                       "  orvel capture [--full-screen | --rect x,y,w,h | --window id]\n"
                                       "                        one capture from a shell; prints the stored file\n"
                                       "  orvel defaults read [key]\n"
                                       "  orvel defaults write key [--int|--double|--bool|--string] value\n"
                                       "  orvel defaults delete key\n"
                                       "                        read and edit the settings")
                                 .arg(orvel::captureAnswerSeconds)
                                 .arg(orvel::captureCancelledStatus);
    return intro + QLatin1Char('\n') + commands;
}

} // namespace

int main(int argc, char *argv[])
{
    // An update cut short leaves a copy beside the bundle; the bundle itself is whole.
    orvel::qelRecoverInterruptedInstall();

    // The parser runs before any application object: the tray commands hand
    // argv to the desktop module, which makes its own. Everything after the
    // command belongs to the command.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setApplicationName(QStringLiteral("Orvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION " (" ORVEL_BUILD_NUMBER ")"));
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // Its words are set again once the translations are in: the parser is
    // made before any application object.
    parser.addPositionalArgument(QStringLiteral("command"), QString(), QStringLiteral("[command]"));
    if (!parser.parse(arguments)) {
        QTextStream(stderr) << "orvel: " << parser.errorText() << '\n';
        return 1;
    }
    const QStringList positional = parser.positionalArguments();
    const QString name = positional.value(0);

    if (!parser.isSet(helpOption) && !parser.isSet(versionOption)) {
        static const std::pair<const char *, orvel::TrayRequest> trayCommands[] = {
            {"", orvel::TrayRequest::none},
            {"settings", orvel::TrayRequest::settings},
            {"capture-interactive", orvel::TrayRequest::captureInteractive},
            {"capture-screen", orvel::TrayRequest::captureScreen},
        };
        for (const auto &[word, request] : trayCommands)
            if (name == QLatin1String(word)) {
                QString problem;
                const orvel::DesktopModule *desktop = orvel::DesktopModule::load(problem);
                if (!desktop) {
                    QTextStream(stderr) << problem << '\n';
                    return 1;
                }
                return desktop->runTray(argc, argv, request);
            }
    }

    QCoreApplication app(argc, argv);
    orvel::installTranslations();
    parser.clearPositionalArguments();
    //: `orvel --help`: what the command argument is
    parser.addPositionalArgument(QStringLiteral("command"), Texts::tr("one of the commands above"),
                                 QStringLiteral("[command]"));
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (parser.isSet(helpOption)) {
        parser.setApplicationDescription(description());
        parser.showHelp(0);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = positional.mid(1);
    if (name == QLatin1String("capture"))
        return orvel::runCaptureCommand(args, out, err);
    if (name == QLatin1String("defaults"))
        return orvel::runDefaultsCommand(args, out, err);
    parser.setApplicationDescription(description());
    //: %1 is what the user typed
    err << Texts::tr("orvel: unknown command %1").arg(name) << "\n\n" << parser.helpText();
    return 2;
}
