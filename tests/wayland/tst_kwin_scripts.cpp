// SPDX-License-Identifier: MIT
// The KWin services that read and steer other programs' windows through
// scripts run inside KWin: the window list, the front window, activation as
// the stand-in for clicks, the pointer and keep-above. One headless KWin with
// two windows of orvel-paste-target: a native Wayland one and an Xwayland one.
#include "PasteTargetProcess.h"
#include "WaylandSession.h"
#include "WindowOf.h"
#include "platform/wayland/kwin/KWinActivationWatch.h"
#include "platform/wayland/kwin/KWinScript.h"
#include "platform/wayland/kwin/KWinWindowList.h"
#include "platform/wayland/kwin/KWinWorkspace.h"
#include "platform/wayland/shared/WaylandDisplay.h"

#include "fake-input-client.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <memory>

using namespace orvel;

namespace {

constexpr int nativeWindow = 0;
constexpr int xwaylandWindow = 1;

QRect boundsOf(const std::optional<WindowDescription> &entry)
{
    return entry ? entry->bounds.toRect() : QRect();
}

} // namespace

class TestKWinScripts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        WaylandSession::Options options;
        // Only to move the pointer, through fake input.
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        session_ = std::make_unique<WaylandSession>(options);
        QVERIFY2(session_->ok(), qPrintable(session_->error()));
        script_ = std::make_shared<KWinScript>();
        workspace_ = std::make_unique<KWinWorkspace>(script_);

        // An X client places its own window; each is active once it shows.
        targets_[nativeWindow].reset(new PasteTargetProcess);
        QVERIFY(targets_[nativeWindow]->start(0, 0, 400, 120, QStringLiteral("wayland")));
        QVERIFY(QTest::qWaitFor([this] { return front(nativeWindow); }, 10000));
        apps_[nativeWindow] = *workspace_->frontApplication();
        targets_[xwaylandWindow].reset(new PasteTargetProcess);
        QVERIFY(targets_[xwaylandWindow]->start(100, 150, 320, 90, QStringLiteral("xcb")));
        QVERIFY(QTest::qWaitFor([this] { return front(xwaylandWindow); }, 10000));
        apps_[xwaylandWindow] = *workspace_->frontApplication();

        // A Wayland client cannot place its window: KWin is told where it
        // goes, until it stays there (KWin 6 now and then places it anew as
        // its decoration settles).
        const qint64 pid = targets_[nativeWindow]->pid();
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (!withWindow(pid, QStringLiteral("w.frameGeometry = {x: 600, y: 300, width: 400, height: 120};")))
                    return false;
                QTest::qWait(200);
                const std::optional<std::vector<WindowDescription>> windows = KWinWindowList(script_).onScreenWindows();
                return boundsOf(windowOf(windows, pid)) == QRect(600, 300, 400, 120);
            },
            10000));
    }

    void cleanupTestCase()
    {
        for (auto &target : targets_)
            target.reset();
        workspace_.reset();
        script_.reset();
        session_.reset();
    }

    void listsNativeAndXwaylandWindows_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("native Wayland") << nativeWindow << QRect(600, 300, 400, 120);
        QTest::newRow("Xwayland") << xwaylandWindow << QRect(100, 150, 320, 90);
    }
    void listsNativeAndXwaylandWindows()
    {
        QFETCH(int, window);
        QFETCH(QRect, bounds);
        KWinWindowList list(script_);
        const std::optional<std::vector<WindowDescription>> windows = list.onScreenWindows();
        QVERIFY(windows);
        const std::optional<WindowDescription> entry = windowOf(windows, targets_[window]->pid());
        QVERIFY2(entry, "the window is not listed with its process");
        // The frame: KWin 5 draws none here; KWin 6 puts its fallback
        // decoration around X windows.
        const QRect frame = boundsOf(entry);
        const QMargins border(bounds.left() - frame.left(), bounds.top() - frame.top(), frame.right() - bounds.right(),
                              frame.bottom() - bounds.bottom());
        if (frame != bounds)
            QVERIFY2(window == xwaylandWindow && session_->plasma6() && frame.contains(bounds) && border.left() <= 10
                         && border.right() <= 10 && border.bottom() <= 10 && border.top() <= 40,
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QCOMPARE(entry->layer, 0);
        QCOMPARE(entry->ownerName, QStringLiteral("orvel-paste-target"));
        // Only an X window has an X id, the X client printed its own; KWin 6
        // tells scripts none.
        QCOMPARE(entry->number,
                 window == xwaylandWindow && !session_->plasma6() ? targets_[window]->window() : 0u);
    }

    void activatesAndTellsTheFrontWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("native Wayland") << nativeWindow;
        QTest::newRow("Xwayland") << xwaylandWindow;
        QTest::newRow("native Wayland again") << nativeWindow;
    }
    void activatesAndTellsTheFrontWindow()
    {
        QFETCH(int, window);
        const RunningApplication app = apps_[window];
        const RunningApplication other = apps_[1 - window];
        QCOMPARE(app.pid, targets_[window]->pid());
        // An X window is named by its X id, a native one (and on KWin 6,
        // which tells no X id, every one) by a number of ours.
        if (window == xwaylandWindow && !session_->plasma6())
            QCOMPARE(app.window, targets_[window]->window());
        else
            QVERIFY(app.window >= 0x80000000u);

        workspace_->activate(app);
        QCOMPARE(workspace_->frontApplication(), app);
        QVERIFY(workspace_->isActive(app));
        QVERIFY(!workspace_->isActive(other));
        QVERIFY(workspace_->focusedProgramNames().contains(QStringLiteral("orvel-paste-target")));
        // The active window is raised: first in the list.
        KWinWindowList list(script_);
        const std::optional<std::vector<WindowDescription>> windows = list.onScreenWindows();
        QVERIFY(windows && !windows->empty());
        QCOMPARE(windows->front().ownerPid, std::optional<qint64>(app.pid));
    }

    void activationStandsInForClicks()
    {
        KWinActivationWatch watch(script_);
        int fired = 0;
        const auto token = watch.addLeftMouseUpMonitor([&fired] { ++fired; });
        QVERIFY(token != 0);
        for (int window : {xwaylandWindow, nativeWindow, xwaylandWindow}) {
            const int before = fired;
            if (workspace_->isActive(apps_[window]))
                continue;
            workspace_->activate(apps_[window]);
            QVERIFY(QTest::qWaitFor([&] { return fired == before + 1; }, 5000));
        }
        watch.removeMonitor(token);
    }

    void readsThePointer()
    {
        // Clients see the pointer only over their own windows; KWin sees it everywhere.
        std::string why;
        const auto display = WaylandDisplay::connect(why);
        QVERIFY2(display, why.c_str());
        auto *input = static_cast<org_kde_kwin_fake_input *>(
            display->bind(&org_kde_kwin_fake_input_interface, 3));
        QVERIFY(input);
        org_kde_kwin_fake_input_authenticate(input, "test", "moves the pointer");
        org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_int(321), wl_fixed_from_int(234));
        QVERIFY(display->roundtrip());
        wl_proxy_destroy(reinterpret_cast<wl_proxy *>(input));
        QCOMPARE(workspace_->pointer(), std::optional<QPoint>(QPoint(321, 234)));
    }

    void leavesOutWindowsNotShown_data()
    {
        QTest::addColumn<QString>("hide");
        QTest::addColumn<QString>("show");
        QTest::newRow("minimised") << QStringLiteral("w.minimized = true;") << QStringLiteral("w.minimized = false;");
        // KWin 6 names desktops by object and gives windows a list of them.
        QTest::newRow("on another desktop")
            << QStringLiteral("if (typeof workspace.desktops === 'number') { workspace.desktops = 2; w.desktop = 2; }"
                              " else { workspace.createDesktop(1, 'two'); w.desktops = [workspace.desktops[1]]; }")
            << QStringLiteral("if (typeof workspace.desktops === 'number') w.desktop = 1;"
                              " else w.desktops = [workspace.desktops[0]];");
    }
    void leavesOutWindowsNotShown()
    {
        QFETCH(QString, hide);
        QFETCH(QString, show);
        const qint64 pid = targets_[nativeWindow]->pid();
        KWinWindowList list(script_);
        QVERIFY(windowOf(list.onScreenWindows(), pid).has_value());
        QVERIFY(withWindow(pid, hide));
        const bool listed = windowOf(list.onScreenWindows(), pid).has_value();
        QVERIFY(withWindow(pid, show));
        QVERIFY(!listed);
        QVERIFY(windowOf(list.onScreenWindows(), pid).has_value());
    }

    // Last: it moves both windows, which share their title (KWin numbers the second).
    void keepsAboveByTitle()
    {
        QVERIFY(workspace_->keepAbove(QStringLiteral("orvel-paste-target"), QPoint(40, 50)));
        QVERIFY(!workspace_->keepAbove(QStringLiteral("no such window")));
        const auto above = script_->query(QStringLiteral(
            "orvel.reply(orvel.windows().filter(function (w) { return w.keepAbove; }).map(function (w) {"
            " return [w.pid, w.frameGeometry.x, w.frameGeometry.y]; }));"));
        QVERIFY(above);
        QCOMPARE(above->toArray().size(), 2);
        for (const QJsonValue &w : above->toArray()) {
            QCOMPARE(w.toArray().at(1).toInt(), 40);
            QCOMPARE(w.toArray().at(2).toInt(), 50);
        }
    }

private:
    // Runs `statement` on the window of that process as `w`.
    bool withWindow(qint64 pid, const QString &statement)
    {
        const auto done = script_->query(
            QStringLiteral("const w = orvel.windows().filter(function (w) { return w.pid === %1; })[0];\n"
                           "if (w) { %2 }\norvel.reply(!!w);")
                .arg(pid)
                .arg(statement));
        return done && done->toBool();
    }

    bool front(int window)
    {
        const auto app = workspace_->frontApplication();
        return app && app->pid == targets_[window]->pid();
    }

    std::unique_ptr<WaylandSession> session_;
    std::shared_ptr<KWinScript> script_;
    std::unique_ptr<KWinWorkspace> workspace_;
    std::unique_ptr<PasteTargetProcess> targets_[2];
    RunningApplication apps_[2];
};

QTEST_GUILESS_MAIN(TestKWinScripts)
#include "tst_kwin_scripts.moc"
