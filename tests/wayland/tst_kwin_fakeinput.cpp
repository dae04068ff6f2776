// Paste keystrokes through KWin's fake input: they reach a native Wayland
// text field, and only an executable KWin's desktop entries grant may send them.
#include "PasteTargetProcess.h"
#include "WaylandSession.h"
#include "platform/wayland/FakeInputKeystrokeSender.h"
#include "platform/wayland/KWinScript.h"
#include "platform/wayland/KWinWorkspace.h"

#include <QtTest>

#include <memory>

using namespace orvel;

Q_DECLARE_METATYPE(orvel::PasteKey)

class TestKWinFakeInput : public QObject {
    Q_OBJECT
private slots:
    // The granted case is every paste below.
    void refusedWithoutGrant()
    {
        WaylandSession session(WaylandSession::Options{});
        QVERIFY2(session.ok(), qPrintable(session.error()));
        FakeInputKeystrokeSender sender;
        QVERIFY(!sender.mayControlComputer());
        QVERIFY(!sender.sendPaste(PasteKey::controlV));
    }

    void pastesIntoNativeField_data()
    {
        QTest::addColumn<PasteKey>("key");
        QTest::newRow("Ctrl+V") << PasteKey::controlV;
        QTest::newRow("Shift+Insert") << PasteKey::shiftInsert;
    }
    void pastesIntoNativeField()
    {
        QFETCH(PasteKey, key);
        WaylandSession::Options options;
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        auto script = std::make_shared<KWinScript>();
        KWinWorkspace workspace(script);
        FakeInputKeystrokeSender sender([&workspace] { return workspace.focusedProgramNames(); });
        // Asked first, as the paste armer does: the device is there before the keys.
        QVERIFY(sender.mayControlComputer());

        QProcess copy;
        copy.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QStringLiteral("--type"),
                                               QStringLiteral("text/plain"), QStringLiteral("pasted by fake input")});
        QVERIFY(copy.waitForStarted());
        PasteTargetProcess target;
        QVERIFY(target.start(0, 0, 500, 100, QStringLiteral("wayland")));
        QVERIFY(QTest::qWaitFor([&] { return target.said("focus"); }, 10000));
        QVERIFY(sender.focusedProgramNames().contains(QStringLiteral("orvel-paste-target")));

        QVERIFY(sender.sendPaste(key));
        const bool pasted = QTest::qWaitFor([&] { return target.said("text pasted by fake input|"); }, 10000);
        copy.kill();
        copy.waitForFinished();
        QVERIFY(pasted);
    }
};

QTEST_GUILESS_MAIN(TestKWinFakeInput)
#include "tst_kwin_fakeinput.moc"
