// SPDX-License-Identifier: MIT
#include "PortalTrigger.h"

#include "core/ModifierFlags.h"
#include "core/VirtualKeyMap.h"

#include <QRegularExpression>
#include <QStringList>

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <memory>

namespace orvel {

namespace {

// Turns a stored key position plus Carbon modifier bits into the shortcut strings the
// GlobalShortcuts portal works with, and checks whether a description the portal hands back names
// the same combination. Building goes from key code to evdev code to the keysym of a fixed US
// layout, and from there to the portal text, the id and the displayed form. Checking runs the
// other way: a description is cut into modifier names and a key, which are compared with the
// finished trigger. The table below fixes both the spelling and the order of the modifiers.
struct ModifierName {
    std::uint32_t carbon;
    const char *portal;
    const char *shown;
};

// The portal notation's names, in the order desktops show them.
constexpr std::array<ModifierName, 4> modifierNames{{
    {carbon::control, "CTRL", "Ctrl"},
    {carbon::option, "ALT", "Alt"},
    {carbon::shift, "SHIFT", "Shift"},
    {carbon::command, "LOGO", "Super"},
}};

// Lets a unique_ptr drop its context reference; xkb objects are reference counted, not deleted.
struct ContextFree {
    void operator()(xkb_context *context) const { xkb_context_unref(context); }
};
struct KeymapFree {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};

// The keysym the reference layout puts on a key, with nothing held.
std::optional<xkb_keysym_t> referenceKeysym(std::uint32_t evdev)
{
    // Compiled on the first call and kept for the life of the process. A failure is kept too, so
    // each later call then returns nothing.
    static const std::unique_ptr<xkb_keymap, KeymapFree> keymap = [] {
        // Without this flag the XKB_DEFAULT_* environment variables could replace the layout
        // names. The context may go at the end of the lambda because the keymap holds its own
        // reference.
        const std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
        const xkb_rule_names names{"evdev", "pc105", "us", "", ""};
        return std::unique_ptr<xkb_keymap, KeymapFree>(
            context ? xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr);
    }();
    if (!keymap)
        return std::nullopt;
    const xkb_keysym_t *syms = nullptr;
    // xkb keycodes are evdev codes plus 8: evdev 5, the key of the digit 4, is looked up as 13.
    // Layout 0 and level 0 mean the first layout with no modifier held.
    const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), evdev + 8, 0, 0, &syms);
    if (count < 1 || syms[0] == XKB_KEY_NoSymbol)
        return std::nullopt;
    return syms[0];
}

// Desktops name some keys otherwise than xkb does.
QString shownKeyName(xkb_keysym_t keysym, const QString &name)
{
    // Looked up before the printed character, since Escape, Delete, BackSpace and space map to
    // codes the test below turns away and would otherwise show their xkb names.
    static const std::array<std::pair<xkb_keysym_t, const char *>, 8> renamed{{
        {XKB_KEY_Prior, "PgUp"},
        {XKB_KEY_Next, "PgDown"},
        {XKB_KEY_Escape, "Esc"},
        {XKB_KEY_Delete, "Del"},
        {XKB_KEY_Insert, "Ins"},
        {XKB_KEY_BackSpace, "Backspace"},
        {XKB_KEY_space, "Space"},
        {XKB_KEY_Menu, "Menu"},
    }};
    for (const auto &[sym, shown] : renamed)
        if (sym == keysym)
            return QString::fromLatin1(shown);
    const std::uint32_t printed = xkb_keysym_to_utf32(keysym);
    // Control codes, the space and DEL have no visible form. For example minus gives 0x2d and
    // shows "-", a shows "A", while F5 gives 0 and keeps its name.
    if (printed > 0x20 && printed != 0x7f)
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(&printed), 1).toUpper();
    return name;
}

// The program's modifier bit for any of the spellings desktops use, ignoring case and outer
// blanks. 0 means the name is unknown, which the caller takes as a mismatch.
std::uint32_t modifierOf(const QString &token)
{
    const QString name = token.trimmed().toLower();
    if (name == u"ctrl" || name == u"control" || name == u"primary")
        return carbon::control;
    if (name == u"alt" || name == u"mod1")
        return carbon::option;
    if (name == u"shift")
        return carbon::shift;
    if (name == u"meta" || name == u"super" || name == u"logo" || name == u"mod4")
        return carbon::command;
    return 0;
}

// Whether these modifier names and this key are the trigger's combination;
// `key` is the key's name as shown, the keysym's name also counts.
bool matchesTrigger(const QStringList &modifierNames, const QString &pressedKey, const QString &key,
                    const PortalTrigger &trigger)
{
    // Bits are OR-ed together, so neither the order nor a repeated name matters.
    std::uint32_t modifiers = 0;
    for (const QString &name : modifierNames) {
        const std::uint32_t bit = modifierOf(name);
        // The keypad modifier comes with keypad keys; it changes nothing here.
        if (bit == 0 && name.trimmed().compare(u"Num", Qt::CaseInsensitive) != 0)
            return false;
        modifiers |= bit;
    }
    const QString pressed = pressedKey.trimmed();
    // The sets must be equal: an extra modifier fails just as a missing one does. Page Up matches
    // as "PgUp" or as "Prior".
    return modifiers == trigger.modifiers
        && (pressed.compare(key, Qt::CaseInsensitive) == 0 || pressed.compare(trigger.keysym, Qt::CaseInsensitive) == 0);
}

} // namespace

std::optional<PortalTrigger> portalTrigger(std::uint32_t keyCode, std::uint32_t modifiers)
{
    const std::optional<std::uint32_t> evdev = evdevCode(keyCode);
    if (!evdev)
        return std::nullopt;
    const std::optional<xkb_keysym_t> keysym = referenceKeysym(*evdev);
    if (!keysym)
        return std::nullopt;
    // Modifier keys make no shortcut of their own.
    if (xkb_keysym_to_utf32(*keysym) == 0 && *keysym >= XKB_KEY_Shift_L && *keysym <= XKB_KEY_Hyper_R)
        return std::nullopt;
    // The keysym's name is written here with its NUL; a result of -1 marks a keysym that has none.
    char name[64];
    if (xkb_keysym_get_name(*keysym, name, sizeof name) <= 0)
        return std::nullopt;

    PortalTrigger trigger;
    trigger.keysym = QString::fromLatin1(name);
    QStringList portal;
    QStringList shown;
    for (const ModifierName &modifier : modifierNames) {
        // Walking the table rather than the input gives one combination the same strings each
        // time. Bits outside the table are dropped, so a key held with only such bits counts as
        // bare below.
        if (!(modifiers & modifier.carbon))
            continue;
        trigger.modifiers |= modifier.carbon;
        portal << QString::fromLatin1(modifier.portal);
        shown << QString::fromLatin1(modifier.shown);
    }
    if (trigger.modifiers == 0)
        return std::nullopt;
    // Joined before the key is appended to the list, or the key would appear twice. Control and
    // shift with the minus key give the id "ctrl-shift-minus", the text "CTRL+SHIFT+minus" and the
    // display "Ctrl+Shift+-".
    trigger.id = (portal.join(u'-') + u'-' + trigger.keysym).toLower();
    portal << trigger.keysym;
    shown << shownKeyName(*keysym, trigger.keysym);
    trigger.text = portal.join(u'+');
    trigger.display = shown.join(u'+');
    return trigger;
}

bool describesTrigger(const QString &description, const PortalTrigger &trigger)
{
    const QString key = trigger.display.section(u'+', -1);
    // GNOME describes a binding in words of the user's language around GTK
    // accelerators ("Press <Control><Alt><Super>5"): only those count.
    static const QRegularExpression accelerator(QStringLiteral("((?:<[A-Za-z0-9_]+>)+)([^\\s<>,]+)"));
    QRegularExpressionMatchIterator accelerators = accelerator.globalMatch(description);
    if (accelerators.hasNext()) {
        while (accelerators.hasNext()) {
            const QRegularExpressionMatch match = accelerators.next();
            // From "<Control><Alt>5" the first capture is "<Control><Alt>". Cutting the outer
            // brackets leaves "Control><Alt", which splits into "Control" and "Alt"; the second
            // capture is "5".
            QString modifierText = match.captured(1);
            modifierText.chop(1);
            if (matchesTrigger(modifierText.mid(1).split(QStringLiteral("><")), match.captured(2), key, trigger))
                return true;
        }
        // Once an accelerator was found, the surrounding words are not tried as plus-separated
        // names.
        return false;
    }
    for (const QString &alternative : description.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        QStringList tokens = alternative.split(u'+');
        // A trigger holds at least one modifier, so a lone word cannot match. An empty description
        // yields no alternatives at all and ends in false.
        if (tokens.size() < 2)
            continue;
        const QString pressed = tokens.takeLast();
        if (matchesTrigger(tokens, pressed, key, trigger))
            return true;
    }
    return false;
}

} // namespace orvel
