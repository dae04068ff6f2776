// SPDX-License-Identifier: MIT
#include "XvfbSession.h"

#include "overlay/OverlayView.h"
#include "platform/x11/X11Connection.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace orvel;

namespace {

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;

// A mapped top-level of Orvel's that no window manager handles, as the X
// server has it: where it is in root pixels and how deep its visual is.
struct Popup {
    QRect rect;
    int depth = 0;
};

std::vector<Popup> orvelPopups()
{
    std::vector<Popup> out;
    const auto conn = X11Connection::open();
    if (!conn)
        return out;
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(conn->get(), xcb_query_tree(conn->get(), conn->root()), nullptr));
    if (!tree)
        return out;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int n = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> attrs;
    std::vector<xcb_get_geometry_cookie_t> geoms;
    std::vector<xcb_translate_coordinates_cookie_t> places;
    std::vector<xcb_get_property_cookie_t> classes;
    for (int i = 0; i < n; ++i) {
        attrs.push_back(xcb_get_window_attributes(conn->get(), children[i]));
        geoms.push_back(xcb_get_geometry(conn->get(), children[i]));
        places.push_back(xcb_translate_coordinates(conn->get(), children[i], conn->root(), 0, 0));
        classes.push_back(xcb_get_property(conn->get(), 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64));
    }
    for (int i = 0; i < n; ++i) {
        const XcbReply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(conn->get(), attrs[i], nullptr));
        const XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(conn->get(), geoms[i], nullptr));
        const XcbReply<xcb_translate_coordinates_reply_t> at(
            xcb_translate_coordinates_reply(conn->get(), places[i], nullptr));
        const XcbReply<xcb_get_property_reply_t> c(xcb_get_property_reply(conn->get(), classes[i], nullptr));
        if (!a || !g || !at || !c || !a->override_redirect || a->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QByteArray wmClass(static_cast<const char *>(xcb_get_property_value(c.get())),
                                 xcb_get_property_value_length(c.get()));
        if (!wmClass.startsWith("orvel"))
            continue;
        out.push_back({QRect(at->dst_x, at->dst_y, g->width, g->height), g->depth});
    }
    return out;
}

// The countdown: Orvel's one small popup.
std::optional<Popup> countdown()
{
    for (const Popup &p : orvelPopups())
        if (p.rect.height() < 300)
            return p;
    return std::nullopt;
}

// The overlay: one window over each monitor, as high as the screen.
bool overlayShown()
{
    for (const Popup &p : orvelPopups())
        if (p.rect.height() == screenHeight)
            return true;
    return false;
}

bool compositingManagerOwnsTheScreen()
{
    const auto conn = X11Connection::open();
    if (!conn)
        return false;
    const auto cookie = xcb_get_selection_owner(conn->get(), conn->atom("_NET_WM_CM_S0"));
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(conn->get(), cookie, nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

// What the screen shows: with a compositing manager, what it has painted.
QImage screenNow()
{
    const auto conn = X11Connection::open();
    if (!conn)
        return {};
    const auto cookie = xcb_get_image(conn->get(), XCB_IMAGE_FORMAT_Z_PIXMAP, conn->root(), 0, 0, screenWidth,
                                      screenHeight, ~0u);
    const XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(conn->get(), cookie, nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) != screenWidth * screenHeight * 4)
        return {};
    return QImage(xcb_get_image_data(reply.get()), screenWidth, screenHeight, screenWidth * 4, QImage::Format_RGB32)
        .copy();
}

// The size label's box in a column band under a window: the rows, from the
// window's bottom `from` down, where the box's colour (the background behind
// it at a quarter) shows. Its height in pixels, 0 when it is not there.
int labelHeight(const QImage &screen, int centreX, int from, QRgb background)
{
    const auto isBox = [&](QRgb c) {
        return qAbs(qRed(c) - qRed(background) / 4) <= 3 && qAbs(qGreen(c) - qGreen(background) / 4) <= 3
               && qAbs(qBlue(c) - qBlue(background) / 4) <= 3;
    };
    int top = -1, bottom = -1;
    for (int y = from; y < std::min(from + 200, screen.height()); ++y) {
        bool box = false;
        for (int x = centreX - 12; x <= centreX + 12 && !box; ++x)
            box = isBox(screen.pixel(x, y));
        if (box) {
            if (top < 0)
                top = y;
            bottom = y;
        } else if (top >= 0) {
            break;
        }
    }
    return top < 0 ? 0 : bottom - top + 1;
}

void stop(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(p.processId()), SIGTERM);
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

// Orvel at the scales a desktop sets: the countdown and the overlay's size
// label are laid out in device-independent pixels, so at twice the density
// they are twice as many screen pixels, and still where they belong. Each row
// runs on a display of its own, as the server sees it.
class OrvelScaleTest : public QObject {
    Q_OBJECT

    static QString bin(const QString &name) { return QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name); }

private slots:
    void countdownAndSizeLabel_data()
    {
        QTest::addColumn<QString>("xftDpi");        // the desktop's font resolution, none when empty
        QTest::addColumn<QString>("qtScaleFactor"); // QT_SCALE_FACTOR for Orvel, none when empty
        QTest::addColumn<QString>("screenFactors"); // QT_SCREEN_SCALE_FACTORS for Orvel, none when empty
        QTest::addColumn<bool>("twoMonitors");      // "left" 0..959 and the primary "right" 960..1919
        QTest::addColumn<QRect>("monitor");         // the one under the pointer, root pixels
        QTest::addColumn<double>("scale");          // its device pixels per device-independent pixel
        QTest::addColumn<bool>("compositor");       // a compositing manager runs
        const QRect whole(0, 0, screenWidth, screenHeight);
        const QRect left(0, 0, screenWidth / 2, screenHeight);
        const QRect right(screenWidth / 2, 0, screenWidth / 2, screenHeight);
        QTest::newRow("96 dpi") << "" << "" << "" << false << whole << 1.0 << false;
        QTest::newRow("Xft.dpi 192") << "192" << "" << "" << false << whole << 2.0 << false;
        QTest::newRow("Xft.dpi 144") << "144" << "" << "" << false << whole << 1.5 << false;
        QTest::newRow("QT_SCALE_FACTOR 2") << "" << "2" << "" << false << whole << 2.0 << false;
        // Qt keeps each screen's corner where the server has it and scales
        // from there: a monitor that does not start at 0 is not simply divided.
        QTest::newRow("two monitors at Xft.dpi 192, on the right one") << "192" << "" << "" << true << right << 2.0 << false;
        QTest::newRow("two monitors, the right one at 2x") << "" << "" << "left=1;right=2" << true << right << 2.0 << false;
        QTest::newRow("two monitors, the left one at 2x") << "" << "" << "left=2;right=1" << true << left << 2.0 << false;
        QTest::newRow("96 dpi, compositing") << "" << "" << "" << false << whole << 1.0 << true;
        QTest::newRow("Xft.dpi 192, compositing") << "192" << "" << "" << false << whole << 2.0 << true;
    }

    void countdownAndSizeLabel()
    {
        QFETCH(QString, xftDpi);
        QFETCH(QString, qtScaleFactor);
        QFETCH(QString, screenFactors);
        QFETCH(bool, twoMonitors);
        QFETCH(QRect, monitor);
        QFETCH(double, scale);
        QFETCH(bool, compositor);
        const int middle = monitor.center().x() + 1;

        XvfbSession x(XvfbSession::Options{screenWidth, screenHeight, true});
        QVERIFY2(x.ok(), qPrintable(x.error()));
        QTemporaryDir home, runtime;
        QVERIFY(home.isValid() && runtime.isValid());
        if (!xftDpi.isEmpty()) {
            const QString resources = home.filePath(QStringLiteral("Xresources"));
            QFile file(resources);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Xft.dpi: " + xftDpi.toLatin1() + '\n');
            file.close();
            QVERIFY(x.run(QStringLiteral("xrdb"), {"-nocpp", "-merge", resources}));
        }
        if (twoMonitors) {
            // The output's own monitor gives way to the primary that takes it.
            QVERIFY(x.run("xrandr", {"--setmonitor", "left", "960/254x1080/286+0+0", "none"}));
            QVERIFY(x.run("xrandr", {"--setmonitor", "*right", "960/254x1080/286+960+0", "screen"}));
        }
        QVERIFY(x.run(QStringLiteral("xsetroot"), {"-solid", "white"}));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));

        QProcess manager, window, orvel;
        const auto stopAll = qScopeGuard([&] {
            stop(orvel);
            stop(window);
            stop(manager);
        });
        if (compositor) {
            manager.setProcessEnvironment(env);
            manager.start(QStringLiteral("xcompmgr"), {});
            QVERIFY(manager.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(compositingManagerOwnsTheScreen(), 10000);
        }

        // Another program's window, laid out in screen pixels whatever the scale.
        QProcessEnvironment plain = env;
        plain.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        plain.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
        window.setProcessEnvironment(plain);
        window.start(bin(QStringLiteral("orvel-colour-window")),
                     {QString::number(middle - 200), "300", "400", "200", "40", "120", "40"});
        QVERIFY(window.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += window.readAllStandardOutput()).contains("ready"), 20000);

        const auto orvelSays = [&](const QStringList &args) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(bin(QStringLiteral("orvel")), args);
            return p.waitForFinished(20000) && p.exitCode() == 0;
        };
        QVERIFY(orvelSays({"defaults", "write", "qel.remote.origin", "http://127.0.0.1:9"}));
        QVERIFY(orvelSays({"defaults", "write", "waitSeconds", "--int", "120"}));

        if (!qtScaleFactor.isEmpty())
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), qtScaleFactor);
        if (!screenFactors.isEmpty())
            env.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), screenFactors);
        QVERIFY(x.run(QStringLiteral("xdotool"), {"mousemove", QString::number(middle), "100"}));
        orvel.setProcessEnvironment(env);
        orvel.start(bin(QStringLiteral("orvel")), {QStringLiteral("capture-screen")});
        QVERIFY(orvel.waitForStarted());

        // The countdown: its panel centred on the pointer's monitor, 120
        // device-independent pixels above its bottom edge, 320 x 40 of them.
        QTRY_VERIFY_WITH_TIMEOUT(countdown(), 20000);
        const Popup hud = *countdown();
        const QPointF centre = QRectF(hud.rect).center();
        const double panelBottom = screenHeight - 120 * scale;
        qInfo("countdown at %s: %dx%d+%d+%d, depth %d, centre %.1f,%.1f", QTest::currentDataTag(), hud.rect.width(),
              hud.rect.height(), hud.rect.x(), hud.rect.y(), hud.depth, centre.x(), centre.y());
        QVERIFY2(qAbs(centre.x() - middle) <= 1, qPrintable(QString::number(centre.x())));
        QVERIFY2(qAbs(centre.y() - (panelBottom - 20 * scale)) <= 1, qPrintable(QString::number(centre.y())));

        // Around the panel: a soft shadow where a compositing manager blends
        // it, the screen untouched where nothing would.
        QImage shot;
        const QRgb background = qRgb(255, 255, 255);
        const QPoint far(monitor.x() + 20, screenHeight - 10);
        const int belowPanel = int(panelBottom + 2 * scale);
        const auto settled = [&] {
            shot = screenNow();
            return qGray(shot.pixel(middle - int(150 * scale), int(panelBottom - 20 * scale))) < 60;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        const QRgb under = shot.pixel(middle, belowPanel);
        qInfo("just under the panel: %d (background %d)", qGray(under), qGray(shot.pixel(far)));
        if (compositor) {
            QCOMPARE(hud.depth, 32);
            QVERIFY(hud.rect.width() > 320 * scale && hud.rect.height() > 40 * scale);
            QVERIFY2(qGray(under) < qGray(shot.pixel(far)) - 12, qPrintable(QString::number(qGray(under))));
        } else {
            QVERIFY2(qAbs(hud.rect.width() - 320 * scale) <= 1 && qAbs(hud.rect.height() - 40 * scale) <= 1,
                     qPrintable(QStringLiteral("%1x%2").arg(hud.rect.width()).arg(hud.rect.height())));
            QCOMPARE(under, background);
        }

        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!countdown(), 10000);

        // The overlay over the other program's window: its size label under
        // the window, a box of 12-pixel text with 5 of padding all round, at
        // the screen's scale.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"mousemove", QString::number(middle), "400"}));
        // Left running: it waits for the overlay's answer.
        QProcess asking;
        asking.setProcessEnvironment(env);
        asking.start(bin(QStringLiteral("orvel")), {QStringLiteral("capture-interactive")});
        QVERIFY(asking.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(overlayShown(), 20000);
        const QFontMetricsF metrics(OverlayView::labelFont());
        const double expected = scale * (metrics.height() + 10);
        int height = 0;
        const auto labelled = [&] {
            // Moved now and then: the overlay follows the pointer.
            x.run(QStringLiteral("xdotool"), {"mousemove", QString::number(middle + 1), "401"});
            x.run(QStringLiteral("xdotool"), {"mousemove", QString::number(middle), "400"});
            height = labelHeight(screenNow(), middle, 505, compositor ? shot.pixel(far) : background);
            return height > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(labelled(), 20000);
        qInfo("size label at %s: %d px high (%.1f expected)", QTest::currentDataTag(), height, expected);
        QVERIFY2(qAbs(height - expected) <= 2, qPrintable(QStringLiteral("%1, not %2").arg(height).arg(expected)));
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "Escape"}));
        QTRY_VERIFY_WITH_TIMEOUT(!overlayShown(), 10000);
        QVERIFY(asking.waitForFinished(10000)); // told the capture was cancelled
    }
};

int main(int argc, char **argv)
{
    // This program's own drawing needs no display; each row starts its own.
    QApplication app(argc, argv);
    OrvelScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_orvel_scale.moc"
