// What each headless desktop offers a client, the ground the backend's route
// choice stands on: if a package update drops a global, this says which.
#include "WaylandSession.h"
#include "platform/wayland/WaylandDisplay.h"

#include <QtTest>

using orvel::WaylandDisplay;

class TestWaylandGlobals : public QObject {
    Q_OBJECT
private slots:
    void desktopsOfferTheRoutes_data()
    {
        QTest::addColumn<int>("desktop");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("kwin") << int(WaylandSession::Desktop::kwin)
                              << QStringList{"wl_seat", "wl_output", "zwlr_data_control_manager_v1",
                                             "org_kde_kwin_fake_input"};
        QTest::newRow("sway") << int(WaylandSession::Desktop::sway)
                              << QStringList{"wl_seat", "wl_output", "zwlr_data_control_manager_v1",
                                             "zwlr_screencopy_manager_v1", "zwp_virtual_keyboard_manager_v1"};
    }
    void desktopsOfferTheRoutes()
    {
        QFETCH(int, desktop);
        QFETCH(QStringList, expected);
        // KWin shows its restricted globals only to executables a desktop entry grants them.
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop(desktop);
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        std::string why;
        const auto display = WaylandDisplay::connect(why);
        QVERIFY2(display, why.c_str());
        for (const QString &name : expected)
            QVERIFY2(display->has(name.toLatin1().constData()), qPrintable(name));
    }
};

QTEST_GUILESS_MAIN(TestWaylandGlobals)
#include "tst_wayland_globals.moc"
