// SPDX-License-Identifier: MIT
// Paste keystrokes through KWin's fake input: they reach a native Wayland
// text field, and only an executable KWin's desktop entries grant may send them.
#include "PasteTargetProcess.h"
#include "WaylandSession.h"
#include "platform/wayland/kwin/FakeInputKeystrokeSender.h"
#include "platform/wayland/kwin/KWinScript.h"
#include "platform/wayland/kwin/KWinWorkspace.h"
#include "platform/wayland/shared/WaylandDisplay.h"
#include "platform/wayland/shared/WaylandKeymap.h"

#include <linux/input-event-codes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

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
        QTest::addColumn<QString>("variant");
        QTest::newRow("Ctrl+V") << PasteKey::controlV << QString();
        QTest::newRow("Shift+Insert") << PasteKey::shiftInsert << QString();
        // V is elsewhere: the key that types it is pressed, not the one labelled V on US keyboards.
        QTest::newRow("Ctrl+V, Dvorak") << PasteKey::controlV << QStringLiteral("dvorak");
    }
    void pastesIntoNativeField()
    {
        QFETCH(PasteKey, key);
        QFETCH(QString, variant);
        WaylandSession::Options options;
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        if (!variant.isEmpty())
            QVERIFY(useLayoutVariant(session, variant));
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

private:
    // Switches KWin's keyboard layout as System Settings does, and waits for
    // clients to be handed the new keymap.
    static bool useLayoutVariant(const WaylandSession &session, const QString &variant)
    {
        QFile config(session.variables().value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/kxkbrc"));
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("[Layout]\nLayoutList=us\nVariantList=" + variant.toUtf8() + "\nUse=true\n");
        config.close();
        if (QProcess::execute(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                                                          QStringLiteral("/Layouts"),
                                                          QStringLiteral("org.kde.keyboard.reloadConfig")}) != 0)
            return false;
        std::string why;
        const auto display = WaylandDisplay::connect(why);
        if (!display)
            return false;
        WaylandKeymap keymap(*display);
        return QTest::qWaitFor([&] {
            display->roundtrip();
            return keymap.evdevCode(XKB_KEY_v) != std::optional<std::uint32_t>(KEY_V);
        }, 10000);
    }
};

QTEST_GUILESS_MAIN(TestKWinFakeInput)
#include "tst_kwin_fakeinput.moc"
