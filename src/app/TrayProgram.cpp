#include "TrayProgram.h"

#include "AppDelegate.h"
#include "TrayStatusItem.h"
#include "overlay/OverlayWindow.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSystemTrayIcon>
#include <QTextStream>

#include <unistd.h>

// The symbols live in a static library, whose resource initialiser the linker
// would drop unless something refers to it.
static void initSymbolResources() { Q_INIT_RESOURCE(symbols); }

namespace orvel {

namespace {

// The per-user runtime folder is private to the user; the shared temporary
// folder is only the fallback, where another user could squat a fixed name.
QString instanceName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
        return QDir(runtime).filePath(QStringLiteral("orvel.socket"));
    return QStringLiteral("orvel-%1").arg(::getuid());
}

// Hands the request to a running instance; false when none answers.
bool forwardToRunningInstance(const QByteArray &request)
{
    QLocalSocket socket;
    socket.connectToServer(instanceName());
    if (!socket.waitForConnected(500))
        return false;
    socket.write(request + '\n');
    socket.waitForBytesWritten(1000);
    return true;
}

} // namespace

int runTrayProgram(int &argc, char **argv, bool openSettings)
{
    QTextStream err(stderr);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            err << "orvel: this is a Wayland session without X11 support (XWayland). Orvel needs an X11 session,\n"
                   "or XWayland, for its global shortcuts, window list and automatic paste.\n";
        else
            err << "orvel: no display. Orvel is a desktop program: start it inside an X11 session\n"
                   "(orvel capture and orvel defaults work in a terminal when DISPLAY is set).\n";
        return 3;
    }
    if (forwardToRunningInstance(openSettings ? "settings" : "hello")) {
        if (!openSettings)
            err << "orvel: already running.\n";
        return 0;
    }

    qputenv("QT_QPA_PLATFORM", "xcb"); // the backend is X11 throughout, also under XWayland
    QApplication app(argc, argv);
    initSymbolResources();
    QApplication::setApplicationName(QStringLiteral("Orvel"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/orvel/AppIcon.svg")));

    const bool tray = QSystemTrayIcon::isSystemTrayAvailable();
    if (!tray)
        err << "orvel: no system tray on this desktop. The shortcuts ⌃⌥⌘4 and ⌃⌥⌘5 still work;\n"
               "run `orvel settings` to open the settings.\n";
    err.flush();

    AppDelegate::Parts parts;
    // Made even without a tray: at login the panel often starts after Orvel,
    // and the icon then shows up as soon as a tray appears.
    parts.makeStatusItem = [] { return std::make_unique<TrayStatusItem>(); };
    parts.makeOverlaySurface = makeOverlaySurface;
    AppDelegate delegate(platform(), std::move(parts));

    QLocalServer server;
    QLocalServer::removeServer(instanceName()); // a stale socket of a crashed run
    server.setSocketOptions(QLocalServer::UserAccessOption);
    server.listen(instanceName());
    QObject::connect(&server, &QLocalServer::newConnection, &server, [&server, &delegate] {
        while (QLocalSocket *client = server.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, &delegate] {
                if (client->readAll().startsWith("settings"))
                    delegate.openSettingsWindow();
                client->disconnectFromServer();
            });
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });

    delegate.applicationDidFinishLaunching();
    if (openSettings)
        delegate.openSettingsWindow();
    return app.exec();
}

} // namespace orvel
