// Publishes one capture as the program does and quits at once, so that what
// happens to the clipboard when Orvel exits can be watched from outside.
// Usage: clipboard_publish_helper <stored JPEG>; the mode comes from the settings.

#include "capture/CapturePublisher.h"
#include "core/Settings.h"

#include <QGuiApplication>
#include <QTimer>
#include <QUrl>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    orvel::registerDefaultSettings();
    orvel::CaptureResult result;
    result.fileURL = QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]));
    orvel::publishCapture(result);
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
