// SPDX-License-Identifier: MIT
// Publishes one capture as the program does and quits at once, so that what
// happens to the clipboard when Orvel exits can be watched from outside.
// Usage: clipboard_publish_helper <stored JPEG> [--until-eof]; the mode comes
// from the settings. With --until-eof it stays, as the resident program does,
// until its standard input ends, so that other programs can read it first.

#include "capture/CapturePublisher.h"
#include "core/Settings.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <unistd.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    orvel::registerDefaultSettings();
    orvel::CaptureResult result;
    result.fileURL = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]));
    orvel::publishCapture(result);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    if (argc == 3 && QByteArray(argv[2]) == "--until-eof") {
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                input.setEnabled(false);
                QCoreApplication::quit();
            }
        });
    } else {
        input.setEnabled(false);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    }
    return app.exec();
}
