// SPDX-License-Identifier: MIT
#include "LockKeyboardGroup.h"
#include "X11TestMain.h"

#include "platform/x11/X11Connection.h"
#include "platform/x11/XTestKeystrokeSender.h"

#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

using namespace orvel;

// Test data columns go through Qt's meta-type system, which has to know the type for addColumn and
// QFETCH.
Q_DECLARE_METATYPE(orvel::PasteKey)

namespace {

// A key event as it came over the wire. The state holds the modifiers in its low eight bits and
// the XKB group in bits 13 and 14, and describes the moment just before the event, so the press of
// Control does not yet carry the Control bit.
struct KeyEvent {
    bool press;
    xcb_keycode_t keycode;
    std::uint16_t state;
};

// Another X client: a window of its own connection that has the keyboard
// focus and reads its key events the way an XKB-aware program does.
class KeyProbe {
public:
    // Each failing step returns early and leaves state or window unset, which ready() reports. The
    // keymap is read once, here, so the layout must be set before a probe is made.
    KeyProbe() : connection(X11Connection::open())
    {
        if (!connection)
            return;
        xcb_connection_t *conn = connection->get();
        // Said before reading the keymap: the server then reports the group in
        // the state of key events.
        if (!xkb_x11_setup_xkb_extension(conn, 1, 0, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
                                         nullptr, nullptr))
            return;
        context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
        keymap.reset(xkb_x11_keymap_new_from_device(context.get(), conn, xkb_x11_get_core_keyboard_device_id(conn),
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS));
        if (!keymap)
            return;
        state.reset(xkb_state_new(keymap.get()));
        window = xcb_generate_id(conn);
        // The structure events bring the map notice and the focus events the arrival of the focus;
        // poll() depends on both before any key can come.
        const std::uint32_t events =
            XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, connection->root(), 0, 0, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        // WM_CLASS holds two strings, instance and class, each ended by a null byte. sizeof counts
        // the final null too, giving 18 bytes, so the second string is ended as well.
        static const char wmClass[] = "keyprobe\0KeyProbe";
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof wmClass, wmClass);
        xcb_map_window(conn, window);
        // Requests wait in xcb's buffer until flushed; without this the window might not be mapped
        // while the test waits for it.
        xcb_flush(conn);
    }

    bool ready() const { return state && window; }

    // Reads what has arrived; takes the focus once the window is mapped.
    void poll()
    {
        // Uses the connection without a check, so ready() has to be true before the first call.
        xcb_connection_t *conn = connection->get();
        // Takes events until none is waiting and does not block, so the tests can call it again
        // and again inside a QTRY condition.
        while (XcbReply<xcb_generic_event_t> event{xcb_poll_for_event(conn)}) {
            // The top bit marks an event sent by another client with SendEvent; masking it leaves
            // the plain event type.
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
                // The server refuses the focus to a window that is not viewable, hence the wait
                // for the map notice.
                xcb_set_input_focus(conn, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
                xcb_flush(conn);
                break;
            case XCB_FOCUS_IN:
                focused = true;
                break;
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                // Press and release events share one layout in xcb, so a single cast reads both.
                const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event.get());
                keys.push_back({(event->response_type & 0x7f) == XCB_KEY_PRESS, key->detail, key->state});
                break;
            }
            }
        }
    }

    // What a program makes of the key with the modifiers and group it came with.
    xkb_keysym_t keysym(const KeyEvent &key)
    {
        // Replaces the whole state, so the result does not depend on events looked at before. A
        // state of 0x2004 gives modifier mask 0x04, Control, and (0x2004 >> 13) & 3 = 1, the
        // second group, passed as the locked one.
        xkb_state_update_mask(state.get(), key.state & 0xff, 0, 0, 0, 0, (key.state >> 13) & 3);
        return xkb_state_key_get_one_sym(state.get(), key.keycode);
    }

    // Stays true once the focus has arrived; losing it later is not recorded.
    bool focused = false;
    // Grows in order of arrival and is not emptied, so a test uses a fresh probe for each
    // keystroke.
    std::vector<KeyEvent> keys;

private:
    struct ContextFree {
        void operator()(xkb_context *c) const { xkb_context_unref(c); }
    };
    struct KeymapFree {
        void operator()(xkb_keymap *k) const { xkb_keymap_unref(k); }
    };
    struct StateFree {
        void operator()(xkb_state *s) const { xkb_state_unref(s); }
    };
    std::unique_ptr<X11Connection> connection;
    std::unique_ptr<xkb_context, ContextFree> context;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap;
    std::unique_ptr<xkb_state, StateFree> state;
    xcb_window_t window = 0;
};

} // namespace

// The paste keystroke as another program receives it, under layouts that put
// v on different keys.
class XTestKeystrokeSenderTest : public QObject {
    Q_OBJECT
    const XvfbSession &display;

public:
    explicit XTestKeystrokeSenderTest(const XvfbSession &session) : display(session) {}

private slots:
    void pastesControlVInTheCurrentLayout_data()
    {
        QTest::addColumn<QStringList>("setxkbmap");
        QTest::addColumn<int>("group");
        QTest::newRow("us") << QStringList{"us"} << 0;
        QTest::newRow("fr") << QStringList{"fr"} << 0;
        QTest::newRow("dvorak, v moved") << QStringList{"us", "-variant", "dvorak"} << 0;
        QTest::newRow("dvorak as the second, locked group")
            << QStringList{"-layout", "us,us", "-variant", ",dvorak"} << 1;
        QTest::newRow("qwerty as the first group beside dvorak")
            << QStringList{"-layout", "us,us", "-variant", "dvorak,"} << 1;
    }
    void pastesControlVInTheCurrentLayout()
    {
        QFETCH(QStringList, setxkbmap);
        QFETCH(int, group);
        QVERIFY(display.run(QStringLiteral("setxkbmap"), setxkbmap));
        QVERIFY(lockKeyboardGroup(static_cast<std::uint8_t>(group)));
        KeyProbe probe;
        QVERIFY(probe.ready());
        QTRY_VERIFY_WITH_TIMEOUT((probe.poll(), probe.focused), 10000);

        XTestKeystrokeSender sender;
        QVERIFY(sender.mayControlComputer());
        QVERIFY(sender.sendPaste(PasteKey::controlV));
        QTRY_VERIFY_WITH_TIMEOUT((probe.poll(), probe.keys.size() >= 4), 10000);

        QCOMPARE(probe.keys.size(), 4u);
        const KeyEvent control = probe.keys[0], v = probe.keys[1];
        QVERIFY(control.press && v.press);
        QCOMPARE(probe.keysym(control), xkb_keysym_t(XKB_KEY_Control_L));
        QVERIFY(v.state & XCB_MOD_MASK_CONTROL);
        QCOMPARE(probe.keysym(v), xkb_keysym_t(XKB_KEY_v));
        // Both let go, Control last: nothing stays held.
        QVERIFY(!probe.keys[2].press && probe.keys[2].keycode == v.keycode);
        QVERIFY(!probe.keys[3].press && probe.keys[3].keycode == control.keycode);
    }

    // Terminals paste with other keys; each arrives whole, nothing left held.
    void pastesEachKind_data()
    {
        QTest::addColumn<PasteKey>("key");
        QTest::addColumn<QList<xkb_keysym_t>>("pressed");
        // The expected symbol is a capital V because the probe applies the Shift that the event
        // carries.
        QTest::newRow("Ctrl+Shift+V") << PasteKey::controlShiftV
                                      << QList<xkb_keysym_t>{XKB_KEY_Control_L, XKB_KEY_Shift_L, XKB_KEY_V};
        QTest::newRow("Shift+Insert") << PasteKey::shiftInsert << QList<xkb_keysym_t>{XKB_KEY_Shift_L, XKB_KEY_Insert};
    }
    void pastesEachKind()
    {
        QFETCH(PasteKey, key);
        QFETCH(QList<xkb_keysym_t>, pressed);
        QVERIFY(display.run(QStringLiteral("setxkbmap"), {"-layout", "us"}));
        KeyProbe probe;
        QVERIFY(probe.ready());
        QTRY_VERIFY_WITH_TIMEOUT((probe.poll(), probe.focused), 10000);

        XTestKeystrokeSender sender;
        // The names come from the WM_CLASS of the window that has the focus, instance first, then
        // class, which is why the probe has to be focused by now.
        QCOMPARE(sender.focusedProgramNames(), (QStringList{"keyprobe", "KeyProbe"}));
        QVERIFY(sender.sendPaste(key));
        // Each key gives a press and a release: three keys make 6 events.
        const int total = int(pressed.size()) * 2;
        QTRY_VERIFY_WITH_TIMEOUT((probe.poll(), int(probe.keys.size()) >= total), 10000);
        QCOMPARE(int(probe.keys.size()), total);
        QList<xkb_keysym_t> seen;
        for (int i = 0; i < int(pressed.size()); ++i) {
            QVERIFY(probe.keys[i].press);
            seen << probe.keysym(probe.keys[i]);
        }
        QCOMPARE(seen, pressed);
        for (int i = 0; i < int(pressed.size()); ++i) {
            // Releases must mirror the presses. With 6 events, the press at 0 pairs with the
            // release at 5, and the press at 2 with the release at 3.
            const KeyEvent &release = probe.keys[total - 1 - i];
            QVERIFY(!release.press);
            QCOMPARE(release.keycode, probe.keys[i].keycode);
        }
    }

    void withoutDisplayNothingIsSent()
    {
        // Both answers are taken while DISPLAY is unset and checked after it is restored, since a
        // failing check returns from the test at once.
        const QByteArray saved = qgetenv("DISPLAY");
        qunsetenv("DISPLAY");
        XTestKeystrokeSender sender;
        const bool may = sender.mayControlComputer();
        const bool sent = sender.sendPaste(PasteKey::controlV);
        qputenv("DISPLAY", saved);
        QVERIFY(!may);
        QVERIFY(!sent);
    }
};

int main(int argc, char **argv) { return runOnVirtualDisplay<XTestKeystrokeSenderTest>(argc, argv); }

#include "tst_xtestkeystrokesender.moc"
