// SPDX-License-Identifier: MIT
#include "LockKeyboardGroup.h"
#include "XvfbSession.h"

#include "core/KeyNames.h"
#include "core/Shortcut.h"
#include "platform/Platform.h"

#include <QTest>

#include <memory>
#include <thread>
#include <vector>

using namespace orvel;

// Key names through the real backend: the program's own xkbcommon connection
// to an X server whose layout the test changes with setxkbmap.
class KeyNamesX11Test : public QObject {
    Q_OBJECT
    std::unique_ptr<XvfbSession> display;

    // A failed check here marks the test as failed but returns only from this helper; the calling
    // test goes on to its next line.
    void setLayout(const QStringList &args) { QVERIFY2(display->run(QStringLiteral("setxkbmap"), args), "setxkbmap failed"); }

private slots:
    void initTestCase()
    {
        // The language is chosen once per run, so it is set before anything asks for it; the
        // expected names below are the English ones.
        qputenv("LANGUAGE", "en");
        qunsetenv("ORVEL_PLATFORM");
        // The server has to be up before the platform is made, as the platform connects to it.
        display = std::make_unique<XvfbSession>();
        QVERIFY2(display->ok(), qPrintable(display->error()));
        // The real backend, talking to this display.
        installPlatform(makePlatform());
    }

    void cleanupTestCase()
    {
        installPlatform(nullptr); // its connection goes before the server does
        display.reset();
    }

    // Rows run in order: each switch of layout must be seen by the next name.
    void followsTheServerLayout_data()
    {
        QTest::addColumn<QStringList>("setxkbmap");
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<QString>("expected");
        const QStringList fr{"fr"}, us{"us"}, de{"de"};
        QTest::newRow("fr, A position") << fr << 0u << QStringLiteral("Q");
        QTest::newRow("fr, 4 position") << fr << 21u << QStringLiteral("'");
        QTest::newRow("fr, 2 position") << fr << 19u << QStringLiteral("É");
        QTest::newRow("us, A position") << us << 0u << QStringLiteral("A");
        QTest::newRow("us, 4 position") << us << 21u << QStringLiteral("4");
        QTest::newRow("de, Y position") << de << 16u << QStringLiteral("Z");
        QTest::newRow("fr again, A position") << fr << 0u << QStringLiteral("Q");
        QTest::newRow("fr, space keeps its fixed name") << fr << 49u << QStringLiteral("Space");
        QTest::newRow("fr, escape keeps its fixed name") << fr << 53u << QStringLiteral("Esc");
    }
    void followsTheServerLayout()
    {
        QFETCH(QStringList, setxkbmap);
        QFETCH(uint, keyCode);
        QFETCH(QString, expected);
        // The platform stays the same from row to row, so the new layout has to be noticed over
        // the connection already open.
        setLayout(setxkbmap);
        QCOMPARE(keyName(keyCode), expected);
    }

    void followsTheServerGroup()
    {
        // Both layouts are loaded at once, and the locked group picks between them. Switching
        // groups leaves the layout list unchanged, so labels remembered per layout list alone
        // would be stale here.
        setLayout({QStringLiteral("-layout"), QStringLiteral("us,fr")});
        QCOMPARE(keyName(0), QStringLiteral("A"));
        QVERIFY(lockKeyboardGroup(1));
        QCOMPARE(keyName(0), QStringLiteral("Q"));
        QCOMPARE(displayString(defaultShortcut(ShortcutSlot::interactive)), QStringLiteral("Ctrl+Alt+Super+'"));
        QVERIFY(lockKeyboardGroup(0));
        QCOMPARE(keyName(0), QStringLiteral("A"));
        QCOMPARE(displayString(defaultShortcut(ShortcutSlot::interactive)), QStringLiteral("Ctrl+Alt+Super+4"));
    }

    void namesFromSeveralThreads()
    {
        setLayout({QStringLiteral("us")});
        // Each thread appends to its own list, so the only thing they share is the name lookup
        // under test.
        QStringList names[4];
        std::vector<std::thread> threads;
        for (QStringList &out : names)
            threads.emplace_back([&out] {
                for (int i = 0; i < 50; ++i)
                    out << keyName(0) + keyName(21);
            });
        // All threads are joined before the first comparison, because a failing QCOMPARE returns
        // at once and destroying a running std::thread ends the program.
        for (std::thread &t : threads)
            t.join();
        for (const QStringList &out : names)
            QCOMPARE(out, QStringList(50, QStringLiteral("A4")));
    }
};

QTEST_GUILESS_MAIN(KeyNamesX11Test)
#include "tst_keynames_x11.moc"
