// SPDX-License-Identifier: MIT
#include "StatusMenuTest.h"

#include "app/StatusMenu.h"
#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Shortcut.h"
#include "hotkeys/HotkeyManager.h"
#include "kit/QelKitMenu.h"
#include "platform/fake/FakePlatform.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

using namespace orvel;

using Slot = HotkeyManager::Slot;
using Slots = std::set<Slot>;
// Lets QVariant, and so the test data, carry the type. The macro specialises a Qt template and
// therefore has to stand outside the namespaces.
Q_DECLARE_METATYPE(orvel::CaptureResult)
Q_DECLARE_METATYPE(Slots)

namespace {

// Language of the expected texts. runStatusMenuTest() sets it before any test function runs.
bool frenchRun = false;

// Picks the expected text by the flag of the run, not by the program's own language choice, so a
// menu in the wrong language fails the comparison. The accented texts need the UTF-8 conversion.
QString tr2(const char *french, const char *english)
{
    return QString::fromUtf8(frenchRun ? french : english);
}

constexpr std::uint32_t controlOptionCommand = carbon::control | carbon::option | carbon::command;

// Top-level positions while there is no last capture.
constexpr int pasteModeEntry = 3;
// Positions count separators: 0 and 1 are the capture entries, 2 is a separator, and 6 is another
// one, which is why the numbers jump from 5 to 7. A last capture inserts four items at position 3,
// so these constants must not be used on such a menu.
constexpr int maxSideEntry = 4;
constexpr int qualityEntry = 5;
constexpr int afterCaptureEntry = 7;
constexpr int soundEntry = 8;
constexpr int loginEntry = 9;

// "-" for a separator, "(info)" for an information entry, else the title.
QStringList titles(const std::vector<MenuItem> &items)
{
    // The separator is tested first, then the information flag, so the title is used for ordinary
    // entries alone.
    QStringList out;
    for (const MenuItem &item : items)
        out << (item.separator ? QStringLiteral("-") : item.info ? QStringLiteral("(info)") : item.title);
    return out;
}

// One value per item, separators and information entries included, so that the positions match
// those of titles().
QList<bool> checks(const std::vector<MenuItem> &items)
{
    QList<bool> out;
    for (const MenuItem &item : items)
        out << item.checked;
    return out;
}

// Separators and entries without a tag also take a place, with the value 0.
QList<int> tags(const std::vector<MenuItem> &items)
{
    QList<int> out;
    for (const MenuItem &item : items)
        out << item.tag;
    return out;
}

// A refused write fails the test here instead of showing up later as a puzzling difference in the
// menu.
void store(const QString &key, const QVariant &value) { QVERIFY(SettingsStore::standard().setValue(key, value)); }

// Every action records its name (and the tag it was given), so a test can
// tell which message an entry sends.
struct Recorder {
    // Names in the order in which the actions ran. The actions point back to this object, so it
    // has to live as long as any of them may be run.
    QStringList sent;
    StatusMenuActions actions()
    {
        StatusMenuActions a;
        // Keeps just the pointer to the name, which is enough because the names are string
        // literals.
        auto plain = [this](const char *name) { return [this, name] { sent << QString::fromLatin1(name); }; };
        // Writes the tag after a colon: choosing 1500 px gives setMaxSide:1500.
        auto tagged = [this](const char *name) {
            return [this, name](int tag) { sent << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(tag); };
        };
        a.interactiveCapture = plain("interactiveCapture");
        a.fullScreenCapture = plain("fullScreenCapture");
        a.recopyLast = plain("recopyLast");
        a.revealLast = plain("revealLast");
        a.openFolder = plain("openFolder");
        a.toggleLoginItem = plain("toggleLoginItem");
        a.setModeFile = plain("setModeFile");
        a.setModeImage = plain("setModeImage");
        a.setModePath = plain("setModePath");
        a.setMaxSide = tagged("setMaxSide");
        a.setQuality = tagged("setQuality");
        a.setWaitSeconds = tagged("setWaitSeconds");
        a.setPasteWaiting = plain("setPasteWaiting");
        a.setPasteImmediate = plain("setPasteImmediate");
        a.setPasteManual = plain("setPasteManual");
        a.toggleSound = plain("toggleSound");
        return a;
    }
    // Chooses every entry that has an action, submenus included, top to bottom.
    void chooseAll(const std::vector<MenuItem> &items)
    {
        // An entry comes before its own submenu, so the log follows the menu as it is read from
        // the top.
        for (const MenuItem &item : items) {
            // Separators, information entries and the headings of submenus have no action and are
            // passed over.
            if (item.action)
                item.action();
            // An empty submenu ends the recursion.
            chooseAll(item.submenu);
        }
    }
};

// The path is the same each time; the tests vary the size, the byte count and the resized flag,
// which are what the last-capture line is made of.
CaptureResult capture(int width, int height, qint64 bytes, bool resized)
{
    CaptureResult r;
    r.fileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/orvel-20240101-120000.jpg"));
    r.width = width;
    r.height = height;
    r.bytes = bytes;
    r.wasResized = resized;
    return r;
}

} // namespace

// The status menu read as a model, for the language of the run. The settings
// go through the real store (a private home per test program) and the keys are
// named by the in-memory layout.
class StatusMenuTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;

    // Builds the menu for tests that look at it without choosing anything. The recorder ends with
    // this call, so an entry may be checked for having an action, but that action must not be run.
    MenuModel build(const StatusMenuState &state = {})
    {
        Recorder none;
        return statusMenuModel(state, none.actions());
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(uiLanguage() == QLatin1String("fr"), frenchRun);
        auto platform = std::make_unique<FakePlatform>();
        fake = platform.get();
        // The keys carrying 4, 5 and A on the reference keyboard, by evdev code.
        fake->layout.labels = {{5, QStringLiteral("4")}, {6, QStringLiteral("5")}, {30, QStringLiteral("a")}};
        installPlatform(std::move(platform));
        registerDefaultSettings();
    }

    void init()
    {
        // Goes through the setting definitions, so a setting absent from that list would carry its
        // value over to the next test.
        for (const SettingDefinition &d : settingDefinitions())
            SettingsStore::standard().remove(d.key);
        // captureEntries() adds taken shortcuts, which would make later registrations fail.
        fake->hotkeyRegistrar.taken.clear();
        // settingActions() compares this counter with an absolute number, so it has to start from
        // zero.
        fake->keys.trustChecks = 0;
    }

    void mainMenu_data()
    {
        // An empty optional stands for a menu before the first capture.
        QTest::addColumn<std::optional<CaptureResult>>("last");
        QTest::addColumn<QStringList>("expected");
        const QStringList captures{tr2("Capture interactive", "Interactive capture"), tr2("Écran entier", "Full screen"),
                                   "-"};
        // The values in these titles are the defaults: the rows of this test store nothing.
        const QStringList settings{tr2("Ce qui est collé : Le fichier", "What is pasted: The file"),
                                   tr2("Côté max : 1800 px", "Longest side: 1800 px"),
                                   tr2("Compression JPEG", "JPEG compression"),
                                   "-",
                                   tr2("Après la capture", "After the capture"),
                                   tr2("Son de l'obturateur", "Shutter sound"),
                                   tr2("Lancer au démarrage", "Launch at login"),
                                   "-",
                                   tr2("Ouvrir le dossier des captures", "Open the captures folder")};
        // Comes right after the line that describes the capture. Its closing separator divides the
        // block from the settings.
        const QStringList lastBlock{tr2("Recopier dans le presse-papiers", "Copy again to the clipboard"),
                                    tr2("Afficher dans le gestionnaire de fichiers", "Show in file manager"), "-"};

        // Before the first capture the paste mode follows the capture entries' separator.
        QTest::newRow("no capture yet") << std::optional<CaptureResult>() << captures + settings;
        // 250 880 bytes are exactly 245 KiB; 249 999 bytes round down to 244.
        QTest::newRow("capture") << std::optional(capture(1800, 1125, 250880, false))
                                 << captures +
                                        QStringList{tr2("Dernière : 1800×1125 · 245 Ko", "Last: 1800×1125 · 245 KB")} +
                                        lastBlock + settings;
        // The suffix depends on the resized flag alone. 249999 divided by 1024 is 244.1, shown as
        // 244.
        QTest::newRow("scaled capture") << std::optional(capture(2000, 1250, 249999, true))
                                        << captures +
                                               QStringList{tr2("Dernière : 2000×1250 · 244 Ko (réduite)",
                                                               "Last: 2000×1250 · 244 KB (resized)")} +
                                               lastBlock + settings;
        // 1023 bytes round down to 0; there is no smaller unit to fall back to.
        QTest::newRow("under one kibibyte") << std::optional(capture(12, 8, 1023, false))
                                            << captures +
                                                   QStringList{tr2("Dernière : 12×8 · 0 Ko", "Last: 12×8 · 0 KB")} +
                                                   lastBlock + settings;
    }
    void mainMenu()
    {
        QFETCH(std::optional<CaptureResult>, last);
        QFETCH(QStringList, expected);
        StatusMenuState state;
        state.lastResult = last;
        const MenuModel menu = build(state);

        // The kit's block is built separately to learn its length. That length is then cut from
        // the end of the menu, so the test does not depend on what the kit puts there.
        MenuModel kit;
        appendKitItems(kit);
        // Has to hold before the iterator arithmetic below, which would otherwise step in front of
        // the first item.
        QVERIFY(menu.items.size() > kit.items.size());
        const std::vector<MenuItem> own(menu.items.begin(), menu.items.end() - kit.items.size());
        const std::vector<MenuItem> tail(menu.items.end() - kit.items.size(), menu.items.end());
        QCOMPARE(titles(own), expected);
        // The kit's block closes the menu, its own leading separator included.
        QCOMPARE(titles(tail), titles(kit.items));
        QVERIFY(tail.front().separator);

        // Walks by reference because the last-capture line is recognised by its address, the
        // fourth item of the list.
        for (const MenuItem &item : own) {
            // Only the last-capture line is greyed; it leads nowhere.
            const bool lastLine = last && &item == &own[3];
            QCOMPARE(item.enabled, !lastLine);
            if (lastLine)
                QVERIFY(!item.action);
            // Information entries belong to submenus; the greyed line at the top level is not one
            // of them.
            QVERIFY(!item.info);
            // Tags likewise appear in submenus only, where they tell the choices of one action
            // apart.
            QCOMPARE(item.tag, 0);
        }
    }

    void entriesSendTheirActions_data()
    {
        QTest::addColumn<bool>("withCapture");
        QTest::addColumn<QStringList>("expected");
        // Menu order, each submenu opened in its place. Quality tags are percentages, while the
        // setting itself is stored as a fraction such as 0.85.
        const QStringList settings{"setModeFile", "setModeImage", "setModePath", "setMaxSide:1200", "setMaxSide:1500",
                                   "setMaxSide:1800", "setMaxSide:2000", "setQuality:85", "setQuality:72",
                                   "setQuality:55", "setPasteWaiting", "setPasteImmediate", "setPasteManual",
                                   "setWaitSeconds:3", "setWaitSeconds:5", "setWaitSeconds:10", "toggleSound",
                                   "toggleLoginItem", "openFolder"};
        QTest::newRow("no capture yet") << false
                                        << QStringList{"interactiveCapture", "fullScreenCapture"} + settings;
        // The two extra actions sit between the captures and the settings, as their entries do.
        QTest::newRow("capture") << true
                                 << QStringList{"interactiveCapture", "fullScreenCapture", "recopyLast", "revealLast"} +
                                        settings;
    }
    void entriesSendTheirActions()
    {
        QFETCH(bool, withCapture);
        QFETCH(QStringList, expected);
        StatusMenuState state;
        // Just the presence of a capture matters here, not its numbers.
        if (withCapture)
            state.lastResult = capture(800, 600, 40000, false);
        // Declared before the menu and still alive when the entries are chosen, since their
        // actions write into it.
        Recorder recorder;
        MenuModel menu = statusMenuModel(state, recorder.actions());
        // The kit's block has its own actions; only the menu's own are chosen.
        MenuModel kit;
        appendKitItems(kit);
        menu.items.resize(menu.items.size() - kit.items.size());
        recorder.chooseAll(menu.items);
        // Comparing the whole list catches an entry that is wired to the wrong action, sends
        // twice, sends nothing or has moved.
        QCOMPARE(recorder.sent, expected);
    }

    // All four combinations, so that an entry showing the other one's state cannot pass.
    void togglesShowTheirState_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("login");
        QTest::newRow("neither") << false << false;
        QTest::newRow("sound") << true << false;
        QTest::newRow("login") << false << true;
        QTest::newRow("both") << true << true;
    }
    void togglesShowTheirState()
    {
        QFETCH(bool, sound);
        QFETCH(bool, login);
        // The two states come from different places: the sound is a stored setting, the login item
        // is passed in by the caller.
        store(keys::playSound, sound);
        StatusMenuState state;
        state.launchesAtLogin = login;
        const MenuModel menu = build(state);
        QCOMPARE(menu.items[soundEntry].checked, sound);
        QCOMPARE(menu.items[loginEntry].checked, login);
    }

    void pasteMode_data()
    {
        // An invalid QVariant means that nothing is stored, which differs from storing an empty
        // value.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("title");
        // Five values: the three modes, then the separator and the explanation, which stay
        // unchecked.
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QString>("explanation");
        const QString file = tr2("Colle le fichier, comme un glisser-déposer.\nLe JPEG arrive intact.",
                                 "Pastes the file, like a drag and drop.\nThe JPEG arrives intact.");
        const QString image = tr2("⚠️ Offre le JPEG (image/jpeg) et un PNG fait\n"
                                  "à la demande (image/png) : le programme\n"
                                  "prend celui qu'il lit, souvent le PNG, bien\n"
                                  "plus lourd. Préférer « Le fichier ».",
                                  "⚠️ Offers the JPEG (image/jpeg) and a PNG made\n"
                                  "on request (image/png): the program you paste\n"
                                  "into takes whichever it reads, often the PNG,\n"
                                  "much heavier. Prefer “The file”.");
        const QString path = tr2("Colle le chemin en texte. Increvable, mais\ndemande une lecture du fichier à l'arrivée.",
                                 "Pastes the path as text. Very reliable, but\nthe file must be read on arrival.");
        const QString fileTitle = tr2("Ce qui est collé : Le fichier", "What is pasted: The file");
        const QString imageTitle = tr2("Ce qui est collé : L'image", "What is pasted: The picture");
        const QString pathTitle = tr2("Ce qui est collé : Le chemin du fichier", "What is pasted: The file path");
        // With nothing stored the file mode is marked, exactly as when fileURL is stored.
        QTest::newRow("default") << QVariant() << fileTitle << QList<bool>{true, false, false, false, false} << file;
        QTest::newRow("fileURL") << QVariant("fileURL") << fileTitle << QList<bool>{true, false, false, false, false}
                                 << file;
        QTest::newRow("imageJPEG") << QVariant("imageJPEG") << imageTitle
                                   << QList<bool>{false, true, false, false, false} << image;
        // Values written under the old name must still select the picture mode.
        QTest::newRow("old name of imageJPEG") << QVariant("image") << imageTitle
                                               << QList<bool>{false, true, false, false, false} << image;
        QTest::newRow("path") << QVariant("path") << pathTitle << QList<bool>{false, false, true, false, false} << path;
        // An unrecognised value falls back to the file mode, in the title, the mark and the
        // explanation alike.
        QTest::newRow("unknown") << QVariant("clipboard") << fileTitle
                                 << QList<bool>{true, false, false, false, false} << file;
    }
    void pasteMode()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, title);
        QFETCH(QList<bool>, checked);
        QFETCH(QString, explanation);
        // Storing the invalid value instead of skipping it would no longer test the default.
        if (stored.isValid())
            store(keys::pasteMode, stored);
        // Copied out, because the model it is taken from is gone at the end of the statement.
        const MenuItem entry = build().items[pasteModeEntry];
        QCOMPARE(entry.title, title);
        // This entry only opens its submenu.
        QVERIFY(!entry.action);
        QCOMPARE(titles(entry.submenu),
                 (QStringList{tr2("Le fichier (JPEG intact)", "The file (JPEG intact)"), tr2("L'image", "The picture"),
                              tr2("Le chemin du fichier", "The file path"), "-", "(info)"}));
        QCOMPARE(checks(entry.submenu), checked);
        // The explanation changes with the mode, so its text is compared apart from the fixed
        // titles above.
        const MenuItem &info = entry.submenu.back();
        QCOMPARE(info.title, explanation);
        // An information entry cannot be chosen: it is disabled, has no action and answers no key.
        QVERIFY(!info.enabled);
        QVERIFY(!info.action);
        QVERIFY(info.keyEquivalent.isEmpty());
    }

    void maxSide_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<bool>>("checked");
        // 1800 is both the default and the third preset, so it is marked without having been
        // stored.
        QTest::newRow("default") << QVariant() << tr2("Côté max : 1800 px", "Longest side: 1800 px")
                                 << QList<bool>{false, false, true, false};
        QTest::newRow("first preset") << QVariant(1200) << tr2("Côté max : 1200 px", "Longest side: 1200 px")
                                      << QList<bool>{true, false, false, false};
        QTest::newRow("last preset") << QVariant(2000) << tr2("Côté max : 2000 px", "Longest side: 2000 px")
                                     << QList<bool>{false, false, false, true};
        // Shown as stored, although the encoder never goes below 400.
        QTest::newRow("below the floor") << QVariant(300) << tr2("Côté max : 300 px", "Longest side: 300 px")
                                         << QList<bool>{false, false, false, false};
        // The title follows the stored number even when no preset matches, so a value set
        // elsewhere stays visible.
        QTest::newRow("no preset") << QVariant(1000) << tr2("Côté max : 1000 px", "Longest side: 1000 px")
                                   << QList<bool>{false, false, false, false};
        // The text 1500 is not converted to a number, or the title would show 1500 and the second
        // preset would be marked.
        QTest::newRow("wrong type reads as zero") << QVariant("1500") << tr2("Côté max : 0 px", "Longest side: 0 px")
                                                  << QList<bool>{false, false, false, false};
    }
    void maxSide()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, title);
        QFETCH(QList<bool>, checked);
        if (stored.isValid())
            store(keys::maxSide, stored);
        const MenuItem entry = build().items[maxSideEntry];
        QCOMPARE(entry.title, title);
        // The preset titles are the same in both languages.
        QCOMPARE(titles(entry.submenu), (QStringList{"1200 px", "1500 px", "1800 px", "2000 px"}));
        // The tag is the size in pixels that setMaxSide receives, so title and tag must agree.
        QCOMPARE(tags(entry.submenu), (QList<int>{1200, 1500, 1800, 2000}));
        QCOMPARE(checks(entry.submenu), checked);
    }

    void quality_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<bool>>("checked");
        // The default marks the middle preset, 72 percent.
        QTest::newRow("default") << QVariant() << QList<bool>{false, true, false};
        QTest::newRow("light") << QVariant(0.85) << QList<bool>{true, false, false};
        QTest::newRow("strong") << QVariant(0.55) << QList<bool>{false, false, true};
        // 0.715 is 0.005 below the preset of 0.72 and still marks it.
        QTest::newRow("near balanced, below") << QVariant(0.715) << QList<bool>{false, true, false};
        // 0.729 is 0.009 above 0.72 and marks it as well, so the match is not made by exact
        // comparison.
        QTest::newRow("near balanced, above") << QVariant(0.729) << QList<bool>{false, true, false};
        // 0.57 is 0.02 from the preset of 0.55, which is too far: nothing is marked.
        QTest::newRow("one hundredth away") << QVariant(0.57) << QList<bool>{false, false, false};
        QTest::newRow("no preset") << QVariant(0.6) << QList<bool>{false, false, false};
    }
    void quality()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<bool>, checked);
        if (stored.isValid())
            store(keys::quality, stored);
        const MenuItem entry = build().items[qualityEntry];
        QCOMPARE(entry.title, tr2("Compression JPEG", "JPEG compression"));
        QCOMPARE(titles(entry.submenu), (QStringList{tr2("Légère (85 %)", "Light (85%)"),
                                                     tr2("Équilibrée (72 %)", "Balanced (72%)"),
                                                     tr2("Forte (55 %)", "Strong (55%)")}));
        // Percentages, not fractions: the action receives 72 for a quality of 0.72.
        QCOMPARE(tags(entry.submenu), (QList<int>{85, 72, 55}));
        QCOMPARE(checks(entry.submenu), checked);
    }

    void afterCapture_data()
    {
        // An empty text stands for no stored behaviour, as an invalid QVariant does for the delay.
        QTest::addColumn<QString>("behavior");
        QTest::addColumn<QVariant>("waitSeconds");
        QTest::addColumn<QString>("waitTitle");
        QTest::addColumn<QList<bool>>("checked");
        // The delays can be chosen only while the behaviour is to wait for a click.
        QTest::addColumn<bool>("delaysEnabled");
        // checked: the three behaviours, the separator, then the delays 3, 5, 10.
        QTest::newRow("defaults") << QString() << QVariant() << tr2("Attendre un clic (5 s)", "Wait for a click (5 s)")
                                  << QList<bool>{true, false, false, false, false, true, false} << true;
        // A stored 1 is shown as 2 seconds, and since 2 is no preset either, no delay is marked.
        QTest::newRow("raised to two seconds")
            << "waitForClick" << QVariant(1) << tr2("Attendre un clic (2 s)", "Wait for a click (2 s)")
            << QList<bool>{true, false, false, false, false, false, false} << true;
        // 7 seconds is shown as stored but is not among the delays on offer.
        QTest::newRow("no preset") << "waitForClick" << QVariant(7)
                                   << tr2("Attendre un clic (7 s)", "Wait for a click (7 s)")
                                   << QList<bool>{true, false, false, false, false, false, false} << true;
        QTest::newRow("ten seconds") << "waitForClick" << QVariant(10)
                                     << tr2("Attendre un clic (10 s)", "Wait for a click (10 s)")
                                     << QList<bool>{true, false, false, false, false, false, true} << true;
        // The delay is kept and shown although it does not apply: the first title still says 3 s
        // and the delay of 3 stays marked, but the three delays are disabled.
        QTest::newRow("immediate") << "immediate" << QVariant(3)
                                   << tr2("Attendre un clic (3 s)", "Wait for a click (3 s)")
                                   << QList<bool>{false, true, false, false, true, false, false} << false;
        QTest::newRow("manual") << "manual" << QVariant(5) << tr2("Attendre un clic (5 s)", "Wait for a click (5 s)")
                                << QList<bool>{false, false, true, false, false, true, false} << false;
        // An unrecognised behaviour counts as waiting, so the delays stay enabled too.
        QTest::newRow("unknown behaviour waits") << "later" << QVariant(3)
                                                 << tr2("Attendre un clic (3 s)", "Wait for a click (3 s)")
                                                 << QList<bool>{true, false, false, false, true, false, false} << true;
    }
    void afterCapture()
    {
        QFETCH(QString, behavior);
        QFETCH(QVariant, waitSeconds);
        QFETCH(QString, waitTitle);
        QFETCH(QList<bool>, checked);
        QFETCH(bool, delaysEnabled);
        // Skipped for the empty text, so that the default is what gets read.
        if (!behavior.isEmpty())
            store(keys::pasteBehavior, behavior);
        if (waitSeconds.isValid())
            store(keys::waitSeconds, waitSeconds);
        const MenuItem entry = build().items[afterCaptureEntry];
        QCOMPARE(entry.title, tr2("Après la capture", "After the capture"));
        QCOMPARE(titles(entry.submenu),
                 (QStringList{waitTitle, tr2("Coller tout de suite", "Paste right away"),
                              tr2("Ne rien coller", "Paste nothing"), "-", tr2("Délai : 3 s", "Delay: 3 s"),
                              tr2("Délai : 5 s", "Delay: 5 s"), tr2("Délai : 10 s", "Delay: 10 s")}));
        QCOMPARE(checks(entry.submenu), checked);
        // The behaviours and the separator have no tag; a delay has its number of seconds, which
        // setWaitSeconds receives.
        QCOMPARE(tags(entry.submenu), (QList<int>{0, 0, 0, 0, 3, 5, 10}));
        // The behaviours themselves stay available whichever one is active.
        for (int i = 0; i < 3; ++i)
            QVERIFY(entry.submenu[i].enabled);
        // Starts at 4 because item 3 is the separator.
        for (int i = 4; i < 7; ++i)
            QCOMPARE(entry.submenu[i].enabled, delaysEnabled);
    }

    // Where the desktop forbids typing the paste or watching clicks, the
    // submenu says so in one note and disables what cannot happen.
    void afterCaptureFollowsTheDesktop_data()
    {
        QTest::addColumn<bool>("pasteKeystroke");
        QTest::addColumn<bool>("clickWatch");
        QTest::addColumn<bool>("activationWatch");
        // For the three behaviours in menu order: wait, paste right away, paste nothing.
        QTest::addColumn<QList<bool>>("enabled");
        QTest::addColumn<QString>("note");
        // With all three abilities present there is no note.
        QTest::newRow("everything") << true << true << true << QList<bool>{true, true, true} << QString();
        // Waiting remains possible because a change of window can stand in for the click.
        QTest::newRow("no click watch")
            << true << false << true << QList<bool>{true, true, true}
            << tr2("Ici, le clic attendu est le passage à une autre fenêtre ; Ctrl+V colle aussi.",
                   "Here the click waited for is a switch to another window; Ctrl+V pastes too.");
        // With neither watch there is nothing to end the wait, so that entry is disabled. Pasting
        // right away needs no watch and stays.
        QTest::newRow("no watch at all")
            << true << false << false << QList<bool>{false, true, true}
            << tr2("Ce bureau ne dit pas quand vous changez de programme : Ctrl+V colle la capture.",
                   "This desktop does not tell when you move to another program: Ctrl+V pastes the capture.");
        // Without the keystroke both pasting behaviours are disabled, even though the activation
        // watch works. Pasting nothing is what remains.
        QTest::newRow("no keystroke")
            << false << false << true << QList<bool>{false, false, true}
            << tr2("Ce bureau ne laisse pas Orvel taper le collage : Ctrl+V colle la capture.",
                   "This desktop does not let Orvel type the paste: Ctrl+V pastes the capture.");
    }

    void afterCaptureFollowsTheDesktop()
    {
        QFETCH(bool, pasteKeystroke);
        QFETCH(bool, clickWatch);
        QFETCH(bool, activationWatch);
        QFETCH(QList<bool>, enabled);
        QFETCH(QString, note);
        // What the desktop allows is part of the state passed in, so each row can describe a
        // desktop without touching the fake platform.
        StatusMenuState state;
        state.can.pasteKeystroke = pasteKeystroke;
        state.can.clickWatch = clickWatch;
        state.can.activationWatch = activationWatch;
        const std::vector<MenuItem> sub = build(state).items[afterCaptureEntry].submenu;
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sub[i].enabled, enabled[i]);
        // Collected from the whole submenu, so a second note would be found wherever it stands.
        std::vector<QString> notes;
        for (const MenuItem &item : sub)
            if (item.info)
                notes.push_back(item.title);
        // One note at most. The row without a keystroke lacks the click watch as well and still
        // has a single note.
        QCOMPARE(notes.size(), note.isEmpty() ? 0u : 1u);
        // Also keeps front() from being called on an empty list.
        if (!note.isEmpty())
            QCOMPARE(notes.front(), note);
    }

    void captureEntries_data()
    {
        // Stored as key code, colon, modifier sum: 96:6144 is F5 with control (4096) and option
        // (2048).
        QTest::addColumn<QString>("storedInteractive");
        QTest::addColumn<QString>("storedFullScreen");
        // Whether another program already holds the full-screen shortcut when it is registered.
        QTest::addColumn<bool>("takeFullScreen");
        QTest::addColumn<QString>("interactiveTitle");
        QTest::addColumn<QString>("interactiveKey");
        QTest::addColumn<uint>("interactiveModifiers");
        QTest::addColumn<QString>("fullScreenTitle");
        QTest::addColumn<QString>("fullScreenKey");
        QTest::addColumn<uint>("fullScreenModifiers");
        const QString interactive = tr2("Capture interactive", "Interactive capture");
        const QString fullScreen = tr2("Écran entier", "Full screen");
        // 0x1900 is the sum of control 0x1000, option 0x800 and command 0x100.
        QTest::newRow("defaults") << QString() << QString() << false << interactive << "4" << 0x1900u << fullScreen
                                  << "5" << 0x1900u;
        // A shortcut that could not be registered is named in the title instead, and both its key
        // and its modifiers are left empty.
        QTest::newRow("full screen taken")
            << QString() << QString() << true << interactive << "4" << 0x1900u
            << fullScreen + tr2("  (Ctrl+Alt+Super+5 — inactif)", "  (Ctrl+Alt+Super+5 — inactive)") << QString() << 0u;
        // A letter is named upper-case by the layout, but answers in lower case.
        QTest::newRow("letter") << "0:4352" << QString() << false << interactive << "a"
                                << uint(carbon::control | carbon::command) << fullScreen << "5" << 0x1900u;
        // Keys with longer names cannot be key equivalents: the title carries them.
        QTest::newRow("function key")
            << "96:6144" << QString() << false << interactive + QStringLiteral("  (Ctrl+Alt+F5)") << QString()
            << uint(carbon::control | carbon::option) << fullScreen << "5" << 0x1900u;
        // 4608 is 4096 for control plus 512 for shift. The modifiers stay set although the key is
        // empty, unlike those of a failed shortcut.
        QTest::newRow("space") << QString() << "49:4608" << false << interactive << "4" << 0x1900u
                               << fullScreen + tr2("  (Ctrl+Maj+Espace)", "  (Ctrl+Shift+Space)") << QString()
                               << uint(carbon::control | carbon::shift);
        // Both reasons for naming the keys in the title apply at once, and they still give a
        // single bracket.
        QTest::newRow("taken function key") << QString() << "96:6144" << true << interactive << "4" << 0x1900u
                                            << fullScreen + tr2("  (Ctrl+Alt+F5 — inactif)", "  (Ctrl+Alt+F5 — inactive)") << QString() << 0u;
    }
    void captureEntries()
    {
        QFETCH(QString, storedInteractive);
        QFETCH(QString, storedFullScreen);
        QFETCH(bool, takeFullScreen);
        if (!storedInteractive.isEmpty())
            store(keys::shortcutInteractive, storedInteractive);
        if (!storedFullScreen.isEmpty())
            store(keys::shortcutFullScreen, storedFullScreen);
        if (takeFullScreen) {
            // Read back through the settings, so this has to come after the stores above: the
            // combination marked as taken must be the one about to be registered.
            const Shortcut s = shortcut(Slot::fullScreen);
            fake->hotkeyRegistrar.taken.insert({s.keyCode, s.modifiers});
        }
        // The failed set comes from a real registration, as at launch.
        HotkeyManager manager(fake->hotkeyRegistrar, [](Slot) {});
        manager.registerAll();
        // Checks the premise first: if the registration did not fail as planned, the titles below
        // would prove nothing.
        QCOMPARE(manager.failed(), takeFullScreen ? Slots{Slot::fullScreen} : Slots{});

        StatusMenuState state;
        state.failedSlots = manager.failed();
        const MenuModel menu = build(state);
        // References into the menu, which therefore has to stay a named variable.
        const MenuItem &first = menu.items[0];
        const MenuItem &second = menu.items[1];
        // QTEST compares with the named column of the current row, so the six expected values need
        // no fetching.
        QTEST(first.title, "interactiveTitle");
        QTEST(first.keyEquivalent, "interactiveKey");
        QTEST(uint(first.keyModifiers), "interactiveModifiers");
        QTEST(second.title, "fullScreenTitle");
        QTEST(second.keyEquivalent, "fullScreenKey");
        QTEST(uint(second.keyModifiers), "fullScreenModifiers");
        // A failed shortcut stays listed and usable from the menu.
        QVERIFY(first.enabled && second.enabled);
        // Naming the keys in a title adds no item, so the separator keeps its place.
        QVERIFY(menu.items[2].separator);
    }

    void captureMenuItemKeepsItsAction()
    {
        int runs = 0;
        // The slot is reported as failed directly, without a manager, so the item takes its
        // inactive form.
        const MenuItem item =
            captureMenuItem(QStringLiteral("Go"), [&runs] { ++runs; }, Slot::interactive, Slots{Slot::interactive});
        // No shortcut is stored, so the title names the default one.
        QCOMPARE(item.title, tr2("Go  (Ctrl+Alt+Super+4 — inactif)", "Go  (Ctrl+Alt+Super+4 — inactive)"));
        QVERIFY(item.action);
        item.action();
        // Exactly one run: building the item must not call the action, and choosing it must call
        // it once.
        QCOMPARE(runs, 1);
    }

    void settingActions_data()
    {
        // Position in the top level, then in the submenu. A single number means an entry of the
        // top level itself.
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("key");
        // Differs from the value after in every row, so an action that stores nothing cannot pass.
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("after");
        // How often the action asks the platform whether typing keys is allowed: once for the two
        // behaviours that paste, not at all for the other entries.
        QTest::addColumn<int>("trustChecks");
        QTest::newRow("setModeFile") << QList<int>{pasteModeEntry, 0} << keys::pasteMode << QVariant("path")
                                     << QVariant("fileURL") << 0;
        QTest::newRow("setModeImage") << QList<int>{pasteModeEntry, 1} << keys::pasteMode << QVariant("fileURL")
                                      << QVariant("imageJPEG") << 0;
        QTest::newRow("setModePath") << QList<int>{pasteModeEntry, 2} << keys::pasteMode << QVariant("fileURL")
                                     << QVariant("path") << 0;
        // Position 1 of the submenu is 1500. The expected value is a qlonglong because the type of
        // the stored number is compared too.
        QTest::newRow("setMaxSide:") << QList<int>{maxSideEntry, 1} << keys::maxSide << QVariant(300)
                                     << QVariant(qlonglong(1500)) << 0;
        // Starts from 0.715, which marks another preset, and ends on the exact fraction of the
        // chosen one.
        QTest::newRow("setQuality:") << QList<int>{qualityEntry, 2} << keys::quality << QVariant(0.715)
                                     << QVariant(0.55) << 0;
        QTest::newRow("setPasteWaiting") << QList<int>{afterCaptureEntry, 0} << keys::pasteBehavior
                                         << QVariant("manual") << QVariant("waitForClick") << 1;
        QTest::newRow("setPasteImmediate") << QList<int>{afterCaptureEntry, 1} << keys::pasteBehavior
                                           << QVariant("manual") << QVariant("immediate") << 1;
        // Choosing to paste nothing needs no permission, so no check is made.
        QTest::newRow("setPasteManual") << QList<int>{afterCaptureEntry, 2} << keys::pasteBehavior
                                        << QVariant("immediate") << QVariant("manual") << 0;
        // Position 6 is the delay of 10 seconds: three behaviours, the separator, then 3, 5 and
        // 10.
        QTest::newRow("setWaitSeconds:") << QList<int>{afterCaptureEntry, 6} << keys::waitSeconds << QVariant(1)
                                         << QVariant(qlonglong(10)) << 0;
        // The two toggle rows start from opposite values, so an action that always stored the same
        // one would fail in one of them.
        QTest::newRow("toggleSound on") << QList<int>{soundEntry} << keys::playSound << QVariant(false)
                                        << QVariant(true) << 0;
        QTest::newRow("toggleSound off") << QList<int>{soundEntry} << keys::playSound << QVariant(true)
                                         << QVariant(false) << 0;
    }
    void settingActions()
    {
        QFETCH(QList<int>, path);
        QFETCH(QString, key);
        QFETCH(QVariant, before);
        QFETCH(QVariant, after);
        QFETCH(int, trustChecks);
        store(key, before);

        // The rebuild reads the store as the real one does: the value must be there first.
        QVariantList seenByRebuild;
        StatusMenuActions actions;
        // The callback captures local variables by reference; it is used only inside this
        // function, while they exist.
        bindSettingActions(actions, [&] { seenByRebuild << SettingsStore::standard().object(key); });
        const MenuModel menu = statusMenuModel({}, actions);
        // Points into the menu, which must not change until the action has run.
        const MenuItem *item = &menu.items[path[0]];
        // Does nothing for a path of one number, so the top-level entry itself is chosen.
        for (int i = 1; i < path.size(); ++i)
            item = &item->submenu[path[i]];
        QVERIFY(item->action);
        item->action();

        // Compared as it lies in the store, before any fallback or rounding that the menu applies
        // when reading.
        QCOMPARE(SettingsStore::standard().object(key), after);
        // Two variants with numbers of different types can compare equal, so an int 1500 would
        // have passed the check above.
        QCOMPARE(SettingsStore::standard().object(key).metaType(), after.metaType());
        // A list of one value proves two things: the rebuild ran exactly once, and the new value
        // was already stored by then.
        QCOMPARE(seenByRebuild, QVariantList{after});
        QCOMPARE(fake->keys.trustChecks, trustChecks);
        // The stored value is one the next menu marks.
        const MenuModel next = statusMenuModel({}, actions);
        // The same path is followed in a second menu, since the first one was built from the old
        // value and does not change.
        const MenuItem *rebuilt = &next.items[path[0]];
        for (int i = 1; i < path.size(); ++i)
            rebuilt = &rebuilt->submenu[path[i]];
        // Switching the sound off is the one case where the entry ends up unmarked; a chosen
        // preset, mode or behaviour is marked.
        QCOMPARE(rebuilt->checked, after != QVariant(false));
    }

    void settingActionsWithoutRebuild()
    {
        // A missing rebuild is not called, the value is still stored.
        setQuality(85, {});
        // 85 percent is stored as the fraction 0.85.
        QCOMPARE(SettingsStore::standard().real(keys::quality), 0.85);
        // Passes nullptr where the call above passes empty braces; both stand for a missing
        // rebuild.
        setPasteImmediate(nullptr);
        QCOMPARE(orvel::pasteBehavior(), PasteBehavior::immediate);
    }

    void missingActionsLeaveEntriesInert()
    {
        StatusMenuState state;
        // With a capture present, the two entries that act on it are in the menu and get checked
        // as well.
        state.lastResult = capture(10, 10, 10, false);
        // The empty braces make a set of actions in which none is filled in.
        const MenuModel menu = statusMenuModel(state, {});
        MenuModel kit;
        appendKitItems(kit);
        // Held in a std::function because the lambda has to call itself by name for the submenus.
        std::function<void(const std::vector<MenuItem> &)> walk = [&](const std::vector<MenuItem> &items) {
            for (const MenuItem &item : items) {
                // An entry without a callback must have an empty action, not a wrapper that would
                // call nothing. The title in the message tells which entry failed.
                QVERIFY2(!item.action, qPrintable(item.title));
                walk(item.submenu);
            }
        };
        // The kit's entries are left out, as they bring actions of their own.
        walk(std::vector<MenuItem>(menu.items.begin(), menu.items.end() - kit.items.size()));
    }
};

// Runs the whole class once for one language and returns the result of qExec(). The flag changes
// the expected texts, not the program's language, so the caller has to arrange for the two to
// agree. A QCoreApplication is enough because the menu is examined as a model and no widget is
// created.
int runStatusMenuTest(int argc, char **argv, bool french)
{
    frenchRun = french;
    QCoreApplication app(argc, argv);
    StatusMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StatusMenuTest.moc"
