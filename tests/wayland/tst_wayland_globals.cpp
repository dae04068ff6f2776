// SPDX-License-Identifier: MIT
// What each headless desktop offers a client, the ground the backend's route
// choice stands on (if a package update drops a global, this says which), and
// the output layout as Orvel reads it.
#include "WaylandSession.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "platform/wayland/shared/WaylandOutputs.h"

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
        // GNOME offers none of the privileged protocols: its portals are the way.
        QTest::newRow("gnome") << int(WaylandSession::Desktop::gnome) << QStringList{"wl_seat", "wl_output"};
    }
    void desktopsOfferTheRoutes()
    {
        QFETCH(int, desktop);
        QFETCH(QStringList, expected);
        // KWin shows its restricted globals only to executables a desktop entry grants them.
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop(desktop);
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        options.width = 1024;
        options.height = 640;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        std::string why;
        const auto display = WaylandDisplay::connect(why);
        QVERIFY2(display, why.c_str());
        for (const QString &name : expected)
            QVERIFY2(display->has(name.toLatin1().constData()), qPrintable(name));

        // The layout the program and the capture tool both count from.
        const std::vector<orvel::MonitorInfo> outputs = orvel::readWaylandOutputs(*display);
        QCOMPARE(outputs.size(), size_t(1));
        QVERIFY(outputs[0].primary);
        QCOMPARE((QList<int>{outputs[0].x, outputs[0].y, outputs[0].width, outputs[0].height}),
                 (QList<int>{0, 0, 1024, 640}));
    }
};

QTEST_GUILESS_MAIN(TestWaylandGlobals)
#include "tst_wayland_globals.moc"
