// SPDX-License-Identifier: MIT
#include "X11Peer.h"
#include "X11TestMain.h"

#include "core/ModifierFlags.h"
#include "platform/x11/X11HotkeyRegistrar.h"

#include <QCoreApplication>
#include <QList>

#include <memory>

using namespace orvel;

namespace {
// These values are in the registrar's terms, Carbon modifier bits and key codes. The peer needs X
// masks and X keycodes instead: the 5 key is 23 here and 14 as X11Peer::key5.
constexpr std::uint32_t controlOptionCommand = carbon::control | carbon::option | carbon::command;
constexpr std::uint32_t keyCode4 = 21, keyCode5 = 23;
// X masks, for what the peer grabs or reads back. Num Lock starts out on Mod2; keymapChangeReGrabs
// moves it to Mod3.
constexpr std::uint16_t numLockMod2 = XCB_MOD_MASK_2, mod3 = XCB_MOD_MASK_3;
} // namespace

// The registrar on a real X server: its grabs measured against another
// client, its presses made by xdotool through XTest, as a keyboard would.
class X11HotkeyRegistrarTest : public QObject {
    Q_OBJECT
    const XvfbSession &display;
    X11Peer peer;
    // Built anew by startRegistrar(), after a row has prepared its keymap, and dropped in
    // cleanup().
    std::unique_ptr<X11HotkeyRegistrar> registrar;
    QList<std::uint32_t> presses;

    void run(const QString &program, const QStringList &args)
    {
        // A failed check leaves this helper alone: the row is marked as failed, but the calling
        // function goes on.
        QVERIFY2(display.run(program, args), qPrintable(program + QLatin1Char(' ') + args.join(QLatin1Char(' '))));
    }
    void xmodmap(const QStringList &expressions)
    {
        QStringList args;
        // Each expression gets its own -e, so one xmodmap call applies them in list order: -e
        // "clear mod2" -e "add mod3 = Num_Lock".
        for (const QString &e : expressions)
            args << QStringLiteral("-e") << e;
        if (!args.isEmpty())
            run(QStringLiteral("xmodmap"), args);
    }
    void startRegistrar()
    {
        registrar = std::make_unique<X11HotkeyRegistrar>();
        // Set before a row registers anything, so no press can come in without a handler. The list
        // keeps the identifiers in order of arrival.
        registrar->setPressHandler([this](std::uint32_t id) { presses << id; });
    }
    // A registration is a round trip on the registrar's connection: once it
    // is back, every event sent there before (a keymap change) is in hand,
    // and the events it holds are read by the next turn of the event loop.
    void settle()
    {
        // Identifier 999 and this combination are used by no row, so the registration has to
        // succeed and cannot disturb the one under test.
        QVERIFY(registrar->registerHotkey(999, 0, carbon::control | carbon::option));
        registrar->unregisterHotkey(999);
        QCoreApplication::processEvents();
    }
    // Every lock-key variant of a combination, as the peer sees it.
    QList<std::uint16_t> variants(std::uint16_t modifiers, std::uint16_t locks)
    {
        // Counts from 0 to the lock mask and keeps the numbers whose bits all lie within it. With
        // Lock (0x02) and Mod2 (0x10) the mask is 0x12, which leaves 0x00, 0x02, 0x10 and 0x12;
        // added to Control+Mod1+Mod4 (0x4c) they give 0x4c, 0x4e, 0x5c and 0x5e.
        QList<std::uint16_t> result;
        for (std::uint16_t subset = 0; subset <= locks; ++subset)
            if ((subset & ~locks) == 0)
                result << static_cast<std::uint16_t>(modifiers | subset);
        return result;
    }

public:
    // The session is held by reference and must outlive this object. The peer member connects
    // during construction, so the display has to be running by then.
    explicit X11HotkeyRegistrarTest(const XvfbSession &session) : display(session) {}

private slots:
    // QtTest runs no row when this fails, so the rows can use the peer's connection without
    // checking it again.
    void initTestCase() { QVERIFY(peer.ok()); }

    void init() { presses.clear(); }

    // What a row changed must not leak into the next, also when it failed.
    void cleanup()
    {
        // The registrar goes first, so that the keymap reset below no longer reaches it. setxkbmap
        // comes last and also undoes the modifier moves made with xmodmap.
        registrar.reset();
        peer.ungrabAll();
        peer.unlockAll();
        run(QStringLiteral("setxkbmap"), {QStringLiteral("us")});
    }

    void firesWhateverLockIsOn_data()
    {
        QTest::addColumn<QStringList>("keymap");
        QTest::addColumn<QStringList>("lockKeys");
        // The X modifier mask the server must report once the lock keys are pressed: Caps Lock
        // with Num Lock is 0x02 | 0x10 = 0x12, and Scroll Lock on Mod3 adds 0x20.
        QTest::addColumn<uint>("lockedModifiers");
        const QStringList standard;
        const QStringList scrollLockOnMod3{QStringLiteral("add mod3 = Scroll_Lock")};
        QTest::newRow("no lock") << standard << QStringList{} << 0u;
        QTest::newRow("Caps Lock") << standard << QStringList{"Caps_Lock"} << uint(XCB_MOD_MASK_LOCK);
        QTest::newRow("Num Lock") << standard << QStringList{"Num_Lock"} << uint(numLockMod2);
        QTest::newRow("Caps Lock and Num Lock") << standard << QStringList{"Caps_Lock", "Num_Lock"}
                                                << uint(XCB_MOD_MASK_LOCK | numLockMod2);
        QTest::newRow("Scroll Lock on a modifier") << scrollLockOnMod3 << QStringList{"Scroll_Lock"} << uint(mod3);
        QTest::newRow("all three locks") << scrollLockOnMod3 << QStringList{"Caps_Lock", "Num_Lock", "Scroll_Lock"}
                                         << uint(XCB_MOD_MASK_LOCK | numLockMod2 | mod3);
    }
    void firesWhateverLockIsOn()
    {
        QFETCH(QStringList, keymap);
        QFETCH(QStringList, lockKeys);
        QFETCH(uint, lockedModifiers);
        // The keymap changes before the registrar exists, so this covers the lock modifiers found
        // at the start; keymapChangeReGrabs covers a later change.
        xmodmap(keymap);
        startRegistrar();
        QVERIFY(registrar->registerHotkey(7, keyCode5, controlOptionCommand));
        for (const QString &key : lockKeys)
            run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
        // Proves that the locks are really on. Without this, a row whose lock keys did nothing
        // would pass as a plain press.
        QCOMPARE(uint(peer.modifierState()), lockedModifiers);

        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+5")});
        // The press arrives through the event loop, which this macro keeps turning while it polls.
        // The whole list is compared, so a wrong identifier or a double press does not match.
        QTRY_COMPARE_WITH_TIMEOUT(presses, QList<std::uint32_t>{7}, 10000);
    }

    void keymapChangeReGrabs_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("changeProgram");
        QTest::addColumn<QStringList>("changeArgs");
        QTest::addColumn<uint>("numLock");
        // Mod2 is emptied first, otherwise Num Lock would sit on both modifiers.
        const QStringList numLockOnMod3{QStringLiteral("clear mod2"), QStringLiteral("add mod3 = Num_Lock")};
        QTest::newRow("xmodmap moves Num Lock")
            << QStringList{} << QStringLiteral("xmodmap")
            << QStringList{"-e", numLockOnMod3[0], "-e", numLockOnMod3[1]} << uint(mod3);
        // A new layout brings its own modifier map, Num Lock back on Mod2.
        QTest::newRow("another layout") << numLockOnMod3 << QStringLiteral("setxkbmap") << QStringList{"de"}
                                        << uint(numLockMod2);
    }
    void keymapChangeReGrabs()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, changeProgram);
        QFETCH(QStringList, changeArgs);
        QFETCH(uint, numLock);
        xmodmap(before);
        startRegistrar();
        QVERIFY(registrar->registerHotkey(8, keyCode5, controlOptionCommand));
        // The variant with Num Lock on its new modifier is nobody's yet.
        QVERIFY(peer.isFree(X11Peer::key5, X11Peer::controlOptionCommand | numLock));

        // Another client makes the change, so the registrar hears of it through an event; settle()
        // lets it handle that before the grabs are measured.
        run(changeProgram, changeArgs);
        settle();
        // isFree() gives back at once what it manages to take, so the probe leaves no grab of the
        // peer's behind to block the press below.
        for (const std::uint16_t variant : variants(X11Peer::controlOptionCommand, XCB_MOD_MASK_LOCK | numLock))
            QVERIFY2(!peer.isFree(X11Peer::key5, variant), qPrintable(QString::number(variant, 16)));
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Num_Lock")});
        // Confirms that Num Lock now sets the new modifier, so the next press really uses a
        // variant grabbed after the change.
        QCOMPARE(uint(peer.modifierState()), numLock);
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+5")});
        QTRY_COMPARE_WITH_TIMEOUT(presses, QList<std::uint32_t>{8}, 10000);
    }

    void holdsEveryVariantUntilUnregistered()
    {
        startRegistrar();
        QVERIFY(registrar->registerHotkey(3, keyCode4, controlOptionCommand));
        const QList<std::uint16_t> all = variants(X11Peer::controlOptionCommand, XCB_MOD_MASK_LOCK | numLockMod2);
        for (const std::uint16_t variant : all)
            QVERIFY2(!peer.isFree(X11Peer::key4, variant), qPrintable(QString::number(variant, 16)));
        registrar->unregisterHotkey(3);
        // The peer asks over its own connection, so this passes only if the releases have reached
        // the server.
        for (const std::uint16_t variant : all)
            QVERIFY2(peer.isFree(X11Peer::key4, variant), qPrintable(QString::number(variant, 16)));
    }

    void refusedVariantReleasesTheOthers_data()
    {
        // The one variant the rival holds. Whether it is the plain one, a middle one or the last,
        // the registrar must give back those it did get.
        QTest::addColumn<uint>("heldByPeer");
        QTest::newRow("plain") << uint(X11Peer::controlOptionCommand);
        QTest::newRow("with Num Lock") << uint(X11Peer::controlOptionCommand | numLockMod2);
        QTest::newRow("with Caps Lock and Num Lock")
            << uint(X11Peer::controlOptionCommand | XCB_MOD_MASK_LOCK | numLockMod2);
    }
    void refusedVariantReleasesTheOthers()
    {
        QFETCH(uint, heldByPeer);
        QVERIFY(peer.grab(X11Peer::key4, static_cast<std::uint16_t>(heldByPeer)));
        startRegistrar();
        QVERIFY(!registrar->registerHotkey(4, keyCode4, controlOptionCommand));
        // The server lets a client grab again what it holds itself, so the peer's own grab would
        // not show up in isFree(); it would, however, refuse the registration at the end.
        peer.ungrabAll();
        for (const std::uint16_t variant : variants(X11Peer::controlOptionCommand, XCB_MOD_MASK_LOCK | numLockMod2))
            QVERIFY2(peer.isFree(X11Peer::key4, variant), qPrintable(QString::number(variant, 16)));
        // Once the rival lets go, the same combination registers.
        QVERIFY(registrar->registerHotkey(5, keyCode4, controlOptionCommand));
    }

    void refusesWhatItCannotHoldFaithfully_data()
    {
        QTest::addColumn<uint>("keyCode");
        QTest::addColumn<uint>("modifiers");
        // The server would let one client grab a combination twice.
        QTest::newRow("a combination it holds already") << uint(keyCode5) << uint(controlOptionCommand);
        // That would take the bare key from every program.
        QTest::newRow("no modifier it can grab") << uint(keyCode4) << uint(carbon::alphaLock);
        QTest::newRow("a key with no PC counterpart") << 0xFFu << uint(controlOptionCommand);
    }
    void refusesWhatItCannotHoldFaithfully()
    {
        QFETCH(uint, keyCode);
        QFETCH(uint, modifiers);
        startRegistrar();
        QVERIFY(registrar->registerHotkey(1, keyCode5, controlOptionCommand));
        QVERIFY(!registrar->registerHotkey(2, keyCode, modifiers));
        // Matters for the row without a grabbable modifier: had the lock bit been dropped and the
        // rest grabbed, the bare 4 key would be taken here.
        QVERIFY(peer.isFree(X11Peer::key4, 0));
        // The refusal took nothing from the first registration.
        run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+super+5")});
        // The answer must carry identifier 1; a 2 would mean that the refused registration had
        // replaced the first.
        QTRY_COMPARE_WITH_TIMEOUT(presses, QList<std::uint32_t>{1}, 10000);
    }
};

// The QTest main macros build the test object without arguments, while this class needs a session
// for its constructor.
int main(int argc, char **argv) { return runOnVirtualDisplay<X11HotkeyRegistrarTest>(argc, argv); }

#include "tst_x11hotkeyregistrar.moc"
