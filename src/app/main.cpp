#include "CaptureCommand.h"
#include "DefaultsCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

const char help[] =
    "Orvel turns a screenshot into a compact JPEG in ~/Pictures/Orvel.\n"
    "\n"
    "usage:\n"
    "  orvel capture [--full-screen | --rect x,y,w,h | --window id]\n"
    "      capture the screen under the pointer, a rectangle (pixels from the\n"
    "      primary screen's top-left corner) or a window; print the file\n"
    "  orvel defaults read [key]\n"
    "  orvel defaults write key [--int|--double|--bool|--string] value\n"
    "  orvel defaults delete key\n"
    "      read and edit Orvel's settings\n"
    "  orvel --version\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments().mid(1);
    const QString command = args.isEmpty() ? QString() : args.takeFirst();

    if (command == QLatin1String("capture"))
        return orvel::runCaptureCommand(args, out, err);
    if (command == QLatin1String("defaults"))
        return orvel::runDefaultsCommand(args, out, err);
    if (command == QLatin1String("--version")) {
        out << "Orvel " << ORVEL_VERSION << " (" << ORVEL_BUILD_NUMBER << ")\n";
        return 0;
    }
    if (command.isEmpty() || command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << help;
        return 0;
    }
    err << "orvel: unknown command " << command << "\n\n" << help;
    return 2;
}
