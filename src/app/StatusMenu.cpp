// SPDX-License-Identifier: MIT
#include "StatusMenu.h"

#include "core/KeyNames.h"
#include "core/ModifierFlags.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Shortcut.h"
#include "kit/QelKitMenu.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvel {

namespace {

using Slot = HotkeyManager::Slot;

// The translators' context of the tray menu's texts.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(StatusMenu)
};

// The base of the other builders: choice() adds a check mark, preset() a tag on top of that,
// withSubmenu() a list of children. The action may be left out, as it is for submenu parents and
// for the line about the last capture.
MenuItem entry(const QString &title, std::function<void()> action = {})
{
    MenuItem item;
    item.title = title;
    item.action = std::move(action);
    return item;
}

MenuItem choice(const QString &title, bool checked, std::function<void()> action)
{
    MenuItem item = entry(title, std::move(action));
    item.checked = checked;
    return item;
}

// An entry whose action receives its own tag, as the presets do.
MenuItem preset(const QString &title, int tag, bool checked, const std::function<void(int)> &action)
{
    // The lambda keeps its own copy of the action and the tag, because the item outlives this
    // call: the 1500 px entry later runs action(1500). An empty action stays empty instead of
    // being wrapped, since calling the wrapper would throw std::bad_function_call.
    MenuItem item = choice(title, checked, action ? std::function<void()>([action, tag] { action(tag); }) : nullptr);
    item.tag = tag;
    return item;
}

MenuItem withSubmenu(const QString &title, std::vector<MenuItem> submenu)
{
    MenuItem item = entry(title);
    item.submenu = std::move(submenu);
    return item;
}

QString modeName(PasteMode mode)
{
    switch (mode) {
    case PasteMode::fileURL:
        return Texts::tr("The file");
    case PasteMode::imageJPEG:
        return Texts::tr("The picture");
    case PasteMode::path:
        return Texts::tr("The file path");
    }
    return {};
}

QString modeExplanation(PasteMode mode)
{
    // Short lines: the explanation is a menu entry, which does not wrap.
    switch (mode) {
    case PasteMode::fileURL:
        //: Explains the first choice of "What is pasted"; a menu entry, one short line each.
        return Texts::tr("Pastes the file, like a drag and drop.\n"
                         "The JPEG arrives intact.");
    case PasteMode::imageJPEG:
        // What the clipboard offers here: the JPEG bytes, and a PNG made from
        // them only when a program asks for that type.
        //: Explains the second choice of "What is pasted"; a menu entry, one short line each.
        return Texts::tr("⚠️ Offers the JPEG (image/jpeg) and a PNG made\n"
                         "on request (image/png): the program you paste\n"
                         "into takes whichever it reads, often the PNG,\n"
                         "much heavier. Prefer “The file”.");
    case PasteMode::path:
        //: Explains the third choice of "What is pasted"; a menu entry, one short line each.
        return Texts::tr("Pastes the path as text. Very reliable, but\n"
                         "the file must be read on arrival.");
    }
    return {};
}

std::vector<MenuItem> pasteModeSubmenu(PasteMode mode, const StatusMenuActions &actions)
{
    return {
        choice(Texts::tr("The file (JPEG intact)"), mode == PasteMode::fileURL, actions.setModeFile),
        choice(modeName(PasteMode::imageJPEG), mode == PasteMode::imageJPEG, actions.setModeImage),
        choice(modeName(PasteMode::path), mode == PasteMode::path, actions.setModePath),
        MenuItem::separatorItem(),
        infoMenuItem(modeExplanation(mode)),
    };
}

// The side in pixels serves as title, tag and value to compare. A stored size outside the list,
// such as 1600, leaves every entry unchecked; the parent entry built in statusMenuModel() still
// shows it.
std::vector<MenuItem> maxSideSubmenu(qint64 stored, const StatusMenuActions &actions)
{
    std::vector<MenuItem> items;
    for (int side : {1200, 1500, 1800, 2000})
        items.push_back(preset(QStringLiteral("%1 px").arg(side), side, stored == side, actions.setMaxSide));
    return items;
}

std::vector<MenuItem> qualitySubmenu(double stored, const StatusMenuActions &actions)
{
    struct Level {
        QString title;
        int percent;
    };
    const Level levels[] = {
        //: JPEG compression level (the JPEG quality in parentheses)
        {Texts::tr("Light (85%)"), 85},
        //: JPEG compression level (the JPEG quality in parentheses)
        {Texts::tr("Balanced (72%)"), 72},
        //: JPEG compression level (the JPEG quality in parentheses)
        {Texts::tr("Strong (55%)"), 55},
    };
    std::vector<MenuItem> items;
    for (const Level &level : levels) {
        // Close enough counts: a quality typed by hand (0.715) still shows its level.
        const bool near = std::abs(stored - level.percent / 100.0) < 0.01;
        items.push_back(preset(level.title, level.percent, near, actions.setQuality));
    }
    return items;
}

std::vector<MenuItem> afterCaptureSubmenu(PasteBehavior behavior, qint64 waitSeconds, const Capabilities &can,
                                          const StatusMenuActions &actions)
{
    const QString wait = QString::number(waitSeconds);
    std::vector<MenuItem> items{
        //: %1 is a number of seconds
        choice(Texts::tr("Wait for a click (%1 s)").arg(wait), behavior == PasteBehavior::waitForClick,
               actions.setPasteWaiting),
        choice(Texts::tr("Paste right away"), behavior == PasteBehavior::immediate, actions.setPasteImmediate),
        choice(Texts::tr("Paste nothing"), behavior == PasteBehavior::manual, actions.setPasteManual),
        MenuItem::separatorItem(),
    };
    if (!can.pasteKeystroke) {
        items[0].enabled = false;
        items[1].enabled = false;
        items.insert(items.begin() + 3,
                     MenuItem::infoItem(
                         Texts::tr("This desktop does not let Orvel type the paste: Ctrl+V pastes the capture.")));
    } else if (!can.clickWatch && !can.activationWatch) {
        items[0].enabled = false;
        items.insert(items.begin() + 3,
                     MenuItem::infoItem(Texts::tr("This desktop does not tell when you move to another program: "
                                                  "Ctrl+V pastes the capture.")));
    } else if (!can.clickWatch) {
        items.insert(items.begin() + 3,
                     MenuItem::infoItem(
                         Texts::tr("Here the click waited for is a switch to another window; Ctrl+V pastes too.")));
    }
    for (int delay : {3, 5, 10}) {
        //: How long Orvel waits for the click; %1 is a number of seconds
        MenuItem item = preset(Texts::tr("Delay: %1 s").arg(delay), delay, waitSeconds == delay, actions.setWaitSeconds);
        // The delay only matters while waiting for the click.
        item.enabled = behavior == PasteBehavior::waitForClick;
        items.push_back(std::move(item));
    }
    return items;
}

QString lastCaptureLine(const CaptureResult &result)
{
    const QString summary = captureSummary(result);
    //: The last capture; %1 is its size, such as "1800×1125 · 244 KB"
    return result.wasResized ? Texts::tr("Last: %1 (resized)").arg(summary) : Texts::tr("Last: %1").arg(summary);
}

// Saves before rebuilding, and the order matters: statusMenuModel() reads the settings again, so a
// rebuild that ran first would show the old check marks. An empty `rebuild` is allowed and only
// saves.
void store(const QString &key, const QVariant &value, const std::function<void()> &rebuild)
{
    SettingsStore::standard().setValue(key, value);
    if (rebuild)
        rebuild();
}

// Where the desktop binds the keys: which ones, or why there are none.
QString desktopKeysNote(Slot slot, const DesktopKeys &keys)
{
    const auto bound = keys.bound.find(slot);
    if (!keys.silentService.isEmpty())
        //: In a capture's menu entry; %1 names a service, such as "the desktop portal (xdg-desktop-portal)"
        return Texts::tr("no shortcut: %1 did not answer").arg(keys.silentService);
    if (keys.place.isEmpty())
        //: In a capture's menu entry, where the desktop lets no program set its own shortcuts
        return Texts::tr("no shortcut: bind one in the desktop's keyboard settings");
    if (bound == keys.bound.end())
        //: In a capture's menu entry; %1 is where, such as "in sway's config"
        return Texts::tr("no key bound %1").arg(keys.place);
    //: In a capture's menu entry; %1 is a shortcut, such as Ctrl+Alt+Super+4, %2 where it is bound, such as "in sway's config"
    return Texts::tr("%1 — bound %2").arg(bound->second, keys.place);
}

} // namespace

MenuItem infoMenuItem(const QString &text) { return MenuItem::infoItem(text); }

MenuItem captureMenuItem(const QString &title, std::function<void()> action, Slot slot,
                         const std::set<Slot> &failedSlots, const std::optional<DesktopKeys> &desktopKeys)
{
    if (desktopKeys) {
        MenuItem item = entry(title, std::move(action));
        item.title += QStringLiteral("  (") + desktopKeysNote(slot, *desktopKeys) + QLatin1Char(')');
        return item;
    }
    const Shortcut current = shortcut(slot);
    const bool failed = failedSlots.count(slot) > 0;
    const QString name = keyName(current.keyCode);
    const QString key = name.size() == 1 ? name.toLower() : QString();

    MenuItem item = entry(title, std::move(action));
    if (failed || key.isEmpty()) {
        const QString keys = modifierGlyphs(current.modifiers) + name;
        //: %1 is a shortcut, such as Ctrl+Alt+Super+4, that another program holds
        item.title += QStringLiteral("  (") + (failed ? Texts::tr("%1 — inactive").arg(keys) : keys) + QLatin1Char(')');
    }
    if (!failed) {
        item.keyEquivalent = key;
        item.keyModifiers = current.modifiers;
    }
    return item;
}

MenuModel statusMenuModel(const StatusMenuState &state, const StatusMenuActions &actions)
{
    const SettingsStore &settings = SettingsStore::standard();
    const PasteMode mode = pasteMode();
    const PasteBehavior behavior = pasteBehavior();
    const qint64 maxSide = settings.integer(keys::maxSide);
    const double quality = settings.real(keys::quality);
    const qint64 waitSeconds = std::max<qint64>(settings.integer(keys::waitSeconds), 2);
    const bool sound = settings.boolean(keys::playSound);

    MenuModel menu;
    std::vector<MenuItem> &items = menu.items;
    items.push_back(captureMenuItem(slotTitle(Slot::interactive), actions.interactiveCapture, Slot::interactive,
                                    state.failedSlots, state.desktopKeys));
    items.push_back(captureMenuItem(slotTitle(Slot::fullScreen), actions.fullScreenCapture, Slot::fullScreen,
                                    state.failedSlots, state.desktopKeys));
    items.push_back(MenuItem::separatorItem());

    if (state.lastResult) {
        MenuItem last = entry(lastCaptureLine(*state.lastResult));
        last.enabled = false;
        items.push_back(std::move(last));
        items.push_back(entry(Texts::tr("Copy again to the clipboard"), actions.recopyLast));
        items.push_back(entry(Texts::tr("Show in file manager"), actions.revealLast));
        items.push_back(MenuItem::separatorItem());
    }

    //: %1 is the chosen mode: "The file", "The picture" or "The file path"
    items.push_back(withSubmenu(Texts::tr("What is pasted: %1").arg(modeName(mode)), pasteModeSubmenu(mode, actions)));
    //: The longest side of the stored picture; %1 is a number of pixels
    items.push_back(withSubmenu(Texts::tr("Longest side: %1 px").arg(maxSide), maxSideSubmenu(maxSide, actions)));
    items.push_back(withSubmenu(Texts::tr("JPEG compression"), qualitySubmenu(quality, actions)));
    items.push_back(MenuItem::separatorItem());

    items.push_back(withSubmenu(Texts::tr("After the capture"),
                                afterCaptureSubmenu(behavior, waitSeconds, state.can, actions)));
    items.push_back(choice(Texts::tr("Shutter sound"), sound, actions.toggleSound));
    //: A check box: start Orvel when the user logs in
    items.push_back(choice(Texts::tr("Launch at login"), state.launchesAtLogin, actions.toggleLoginItem));
    items.push_back(MenuItem::separatorItem());
    items.push_back(entry(Texts::tr("Open the captures folder"), actions.openFolder));

    appendKitItems(menu);
    return menu;
}

// The setters from here on are what the menu entries run. Each writes one key of the shared store
// and then calls `rebuild`; the modes are saved through rawValue(), so what is stored is the
// enum's raw form.
void setModeFile(const std::function<void()> &rebuild)
{
    store(keys::pasteMode, rawValue(PasteMode::fileURL), rebuild);
}

void setModeImage(const std::function<void()> &rebuild)
{
    store(keys::pasteMode, rawValue(PasteMode::imageJPEG), rebuild);
}

void setModePath(const std::function<void()> &rebuild)
{
    store(keys::pasteMode, rawValue(PasteMode::path), rebuild);
}

// The tag is the side in pixels and is stored unchanged, widened to the 64-bit integer that
// statusMenuModel() holds it in.
void setMaxSide(int tag, const std::function<void()> &rebuild) { store(keys::maxSide, qlonglong(tag), rebuild); }
// Dividing by 100.0 and not by 100 matters: integer division would turn 72 into 0 instead of 0.72.
void setQuality(int tag, const std::function<void()> &rebuild) { store(keys::quality, tag / 100.0, rebuild); }

void setWaitSeconds(int tag, const std::function<void()> &rebuild)
{
    store(keys::waitSeconds, qlonglong(tag), rebuild);
}

// Does not go through store(), because the permission question has to come between saving and
// rebuilding: the choice is already kept when the question is put, and the menu is rebuilt after
// the call has returned.
void setPasteWaiting(const std::function<void()> &rebuild)
{
    SettingsStore::standard().setValue(keys::pasteBehavior, rawValue(PasteBehavior::waitForClick));
    // Asked now, while the user is choosing, rather than at the first paste;
    // the choice stands whatever the answer.
    platform().keystrokes().mayControlComputer();
    if (rebuild)
        rebuild();
}

// Pasting at once also types a keystroke, so it asks for the same permission in the same order as
// setPasteWaiting(). The result of the call is not used.
void setPasteImmediate(const std::function<void()> &rebuild)
{
    SettingsStore::standard().setValue(keys::pasteBehavior, rawValue(PasteBehavior::immediate));
    platform().keystrokes().mayControlComputer();
    if (rebuild)
        rebuild();
}

// Types nothing, so there is no permission to ask for and the plain store() is enough.
void setPasteManual(const std::function<void()> &rebuild)
{
    store(keys::pasteBehavior, rawValue(PasteBehavior::manual), rebuild);
}

// Reads the setting at the moment of the click and inverts that, not the check mark drawn earlier.
// If the value was changed elsewhere since the menu was built, the toggle still flips what is
// really stored.
void toggleSound(const std::function<void()> &rebuild)
{
    store(keys::playSound, !SettingsStore::standard().boolean(keys::playSound), rebuild);
}

// Fills in only the actions that change a stored setting. Captures, the last capture's entries,
// the login item and the captures folder are left as the caller set them. Each closure holds its
// own copy of `rebuild`, so whatever that function refers to must live as long as these actions
// and the menus built from them.
void bindSettingActions(StatusMenuActions &actions, std::function<void()> rebuild)
{
    actions.setModeFile = [rebuild] { setModeFile(rebuild); };
    actions.setModeImage = [rebuild] { setModeImage(rebuild); };
    actions.setModePath = [rebuild] { setModePath(rebuild); };
    // The tag arrives from the wrapper made in preset(): choosing 1800 px calls this with 1800,
    // which setMaxSide() stores before rebuilding.
    actions.setMaxSide = [rebuild](int tag) { setMaxSide(tag, rebuild); };
    actions.setQuality = [rebuild](int tag) { setQuality(tag, rebuild); };
    actions.setWaitSeconds = [rebuild](int tag) { setWaitSeconds(tag, rebuild); };
    actions.setPasteWaiting = [rebuild] { setPasteWaiting(rebuild); };
    actions.setPasteImmediate = [rebuild] { setPasteImmediate(rebuild); };
    actions.setPasteManual = [rebuild] { setPasteManual(rebuild); };
    actions.toggleSound = [rebuild] { toggleSound(rebuild); };
}

} // namespace orvel
