// SPDX-License-Identifier: MIT
// The capture tool's portal route: the Screenshot call and its Response over
// D-Bus, the portal's PNG read, cut to the asked rectangle of the compositor's
// layout, and removed.
//
// KWin 5.27's portal backend builds its QML dialog even for a shot without
// one, and on this machine the dialog's modules (plasma-workspace) are missing:
// the backend dies on every Screenshot call. So a real KWin gives the layout,
// and the test plays the Screenshot portal on a bus of its own, answering as
// the desktops do: a PNG of the whole layout in ~/Pictures, at the outputs'
// pixel density, and the Response sent before the call's reply.
#include "PrivateSessionBus.h"
#include "WaylandSession.h"
#include "platform/wayland/shared/DesktopGrab.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <future>

using namespace orvel;

namespace {
constexpr int screenWidth = 800, screenHeight = 600;

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};
// The four quadrants of the desktop the stand-in portal shows.
constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

Rgb pixel(const DesktopPicture &picture, int x, int y)
{
    const std::uint8_t *p = picture.row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}
} // namespace

// Plays org.freedesktop.portal.Screenshot.
class ScreenshotPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    QString pictures;
    int scale = 1;
    uint response = 0;
    QVariantMap options;

public slots:
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &callOptions, const QDBusMessage &message)
    {
        options = callOptions;
        const QString sender = message.service().mid(1).replace(u'.', u'_');
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/'
            + callOptions.value(QStringLiteral("handle_token")).toString();
        QVariantMap results;
        if (response == 0) {
            // Whole desktop, top-left first; a name with a space, as uris escape it.
            QImage shot(screenWidth * scale, screenHeight * scale, QImage::Format_ARGB32);
            const int w = shot.width() / 2, h = shot.height() / 2;
            QPainter painter(&shot);
            painter.fillRect(0, 0, w, h, QColor(red.r, red.g, red.b));
            painter.fillRect(w, 0, w, h, QColor(green.r, green.g, green.b));
            painter.fillRect(0, h, w, h, QColor(blue.r, blue.g, blue.b));
            painter.fillRect(w, h, w, h, QColor(white.r, white.g, white.b));
            painter.end();
            const QString file = pictures + QStringLiteral("/Screenshot 1.png");
            shot.save(file, "PNG");
            results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        }
        QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        QDBusConnection::sessionBus().send(signal);
        return QDBusObjectPath(path);
    }
};

class TestPortalGrab : public QObject {
    Q_OBJECT
    std::unique_ptr<WaylandSession> session;
    PrivateSessionBus bus;
    QTemporaryDir pictures;
    ScreenshotPortal portal;

    // The grab blocks on its own connection while this thread serves the portal.
    std::optional<DesktopPicture> grab(DesktopRect area, std::string &why)
    {
        std::future<std::optional<DesktopPicture>> result =
            std::async(std::launch::async, [&] { return grabWithPortal(area, why); });
        [&] { QTRY_VERIFY(result.wait_for(std::chrono::seconds(0)) == std::future_status::ready); }();
        return result.get();
    }

private slots:
    void initTestCase()
    {
        WaylandSession::Options options;
        options.width = screenWidth;
        options.height = screenHeight;
        session = std::make_unique<WaylandSession>(options);
        QVERIFY2(session->ok(), qPrintable(session->error()));
        // After the session, whose bus it replaces for this process.
        QVERIFY(usePrivateSessionBus(bus));
        QVERIFY(pictures.isValid());
        portal.pictures = pictures.path();
        QDBusConnection connection = QDBusConnection::sessionBus();
        QVERIFY(connection.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        QVERIFY(connection.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                          QDBusConnection::ExportAllSlots));
    }
    void cleanupTestCase() { session.reset(); }

    void cutsTheAskedRectangle_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("across the centre") << 1 << screenWidth / 2 - 30 << screenHeight / 2 - 20 << 60 << 40;
        QTest::newRow("scaled outputs") << 2 << screenWidth / 2 - 30 << screenHeight / 2 - 20 << 60 << 40;
        QTest::newRow("whole desktop") << 1 << 0 << 0 << screenWidth << screenHeight;
    }
    void cutsTheAskedRectangle()
    {
        QFETCH(int, scale);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, width);
        QFETCH(int, height);
        portal.scale = scale;
        portal.response = 0;
        std::string why;
        const std::optional<DesktopPicture> picture = grab({x, y, width, height}, why);
        QVERIFY2(picture, why.c_str());
        QCOMPARE(portal.options.value(QStringLiteral("interactive")), QVariant(false));
        QCOMPARE(picture->width, width * scale);
        QCOMPARE(picture->height, height * scale);
        QCOMPARE(picture->rgb.size(), std::size_t(picture->width) * picture->height * 3);
        // The layout's centre splits the quadrants, at the shot's own density.
        const int splitX = (screenWidth / 2 - x) * scale, splitY = (screenHeight / 2 - y) * scale;
        QVERIFY(pixel(*picture, 0, 0) == red);
        QVERIFY(pixel(*picture, splitX - 1, splitY - 1) == red);
        QVERIFY(pixel(*picture, splitX, splitY - 1) == green);
        QVERIFY(pixel(*picture, splitX - 1, splitY) == blue);
        QVERIFY(pixel(*picture, splitX, splitY) == white);
        QVERIFY(pixel(*picture, picture->width - 1, picture->height - 1) == white);
        // The portal's file does not stay in the user's pictures.
        QCOMPARE(QDir(pictures.path()).entryList(QDir::Files), QStringList());
    }

    void failsWithAReason_data()
    {
        QTest::addColumn<uint>("response");
        QTest::addColumn<int>("x");
        QTest::newRow("cancelled") << 1u << 0;
        QTest::newRow("portal failed") << 2u << 0;
        QTest::newRow("off the desktop") << 0u << screenWidth + 10;
    }
    void failsWithAReason()
    {
        QFETCH(uint, response);
        QFETCH(int, x);
        portal.scale = 1;
        portal.response = response;
        std::string why;
        QVERIFY(!grab({x, 0, 50, 50}, why));
        QVERIFY(!why.empty());
        QCOMPARE(QDir(pictures.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPortalGrab)
#include "tst_portal_grab.moc"
