// SPDX-License-Identifier: MIT
// Orvel's own notification, on screen when the next capture is asked for, is
// not in that capture: a real notification server (dunst) shows it on an X
// display over a window of one colour, and the capture of the whole screen
// shows that colour where the notification was.
#include "OrvelRun.h"
#include "PrivateSessionBus.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QString bin(const QString &name) { return OrvelRun::bin(name); }

const QColor background(40, 120, 200);

// The mapped window of the notification server, in root coordinates.
std::optional<QRect> notificationOnScreen(const XvfbSession &x)
{
    QByteArray tree;
    if (!x.run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")}, &tree))
        return std::nullopt;
    for (const QByteArray &line : tree.split('\n')) {
        // "     0x400001 "Dunst": ("Dunst" "Dunst")  300x60+970+10  +970+10"
        if (!line.contains("(\"Dunst\" \"Dunst\")"))
            continue;
        const QList<QByteArray> parts = line.simplified().split(' ');
        const QList<QByteArray> size = parts.at(parts.size() - 2).split('+').first().split('x');
        const QList<QByteArray> at = parts.last().split('+');
        if (size.size() == 2 && at.size() == 3 && size[0].toInt() > 1 && size[1].toInt() > 1)
            return QRect(at[1].toInt(), at[2].toInt(), size[0].toInt(), size[1].toInt());
    }
    return std::nullopt;
}

// How many pixels of `area` are far from the background colour.
int foreignPixels(const QImage &picture, const QRect &area)
{
    int foreign = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                    + std::abs(c.blue() - background.blue()) > 40)
                ++foreign;
        }
    return foreign;
}

} // namespace

class NotificationCaptureTest : public QObject {
    Q_OBJECT
    XvfbSession &x;
    // Orvel with a runtime folder of its own, where the display's may be missing.
    QTemporaryDir runtime;
    OrvelRun orvel;

public:
    explicit NotificationCaptureTest(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        QVERIFY(runtime.isValid());
        orvel.extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    }

    void theLastNotificationIsNotInTheNextCapture()
    {
        QProcess colour;
        colour.setProcessEnvironment(orvel.environment());
        colour.start(bin(QStringLiteral("orvel-colour-window")),
                     {"0", "0", "1280", "800", QString::number(background.red()), QString::number(background.green()),
                      QString::number(background.blue())});
        QVERIFY(colour.waitForReadyRead(20000) && colour.readAll().contains("ready"));

        // A notification stays up for a minute, in the top right corner.
        QFile config(orvel.home.filePath(QStringLiteral("dunstrc")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[global]\norigin = top-right\noffset = 20x20\nwidth = 400\nheight = 120\n"
                     "frame_width = 2\nbackground = \"#ffffff\"\nforeground = \"#000000\"\n"
                     "[urgency_normal]\nbackground = \"#ffffff\"\nforeground = \"#000000\"\ntimeout = 60\n");
        config.close();
        QProcess server;
        server.setProcessEnvironment(orvel.environment());
        server.start(QStringLiteral("dunst"), {QStringLiteral("-config"), config.fileName()});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")),
            20000);

        // Each capture posts "Capture ready", which the next one must not show.
        QVERIFY(orvel.start({{QStringLiteral("pasteBehavior"), QStringLiteral("manual")}}));
        QTRY_VERIFY2_WITH_TIMEOUT(orvel.said().contains("orvel settings"), orvel.said().constData(), 20000);

        QByteArray out;
        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out, 60000) == 0, out.constData());
        QTRY_COMPARE_WITH_TIMEOUT(orvel.files().size(), 1, 10000);
        const QString first = QDir(orvel.captures()).filePath(orvel.files().first());
        std::optional<QRect> shown;
        QTRY_VERIFY_WITH_TIMEOUT((shown = notificationOnScreen(x)).has_value(), 20000);
        // On screen for any program that looks, as it would be in a capture.
        QByteArray screen;
        QTRY_VERIFY_WITH_TIMEOUT(x.run(QStringLiteral("import"), {"-window", "root", "png:-"}, &screen)
                                     && foreignPixels(QImage::fromData(screen), *shown) > shown->width() * shown->height() / 2,
                                 10000);

        QVERIFY2(orvel.command({QStringLiteral("capture-screen")}, &out, 60000) == 0, out.constData());
        QTRY_COMPARE_WITH_TIMEOUT(orvel.files().size(), 2, 10000);
        const QImage picture(orvel.otherCapture(first));
        QCOMPARE(picture.size(), QSize(1280, 800));
        QCOMPARE(foreignPixels(picture, *shown), 0);
        // And the new capture has a notification of its own.
        QTRY_VERIFY_WITH_TIMEOUT(notificationOnScreen(x).has_value(), 20000);

        orvel.stop();
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
        colour.terminate();
        QVERIFY(colour.waitForFinished(10000));
    }
};

int main(int argc, char **argv)
{
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{1280, 800, false});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    NotificationCaptureTest test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvel_notification_capture.moc"
