// SPDX-License-Identifier: MIT
#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "kit/QelAboutView.h"
#include "kit/QelKit.h"
#include "kit/QelKitMenu.h"
#include "kit/QelMenuTarget.h"

#include <QApplication>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

using namespace orvel;

namespace {

// The expected text is chosen when the call runs, so one set of assertions serves both language
// runs. Any language other than "fr" expects the English text, and both literals are decoded as
// UTF-8, which the accents and the ellipsis need.
QString fr(const char *french, const char *english)
{
    return uiLanguage() == QLatin1String("fr") ? QString::fromUtf8(french) : QString::fromUtf8(english);
}

} // namespace

// The kit's menu block is tested as data and as a rendered QMenu. The services behind it are
// replaced by stubs that count calls or record URLs, so a test can run an entry's action and read
// the effect from these members.
class KitMenuTest : public QObject {
    Q_OBJECT
    int updateChecks = 0;
    int quits = 0;
    QList<QUrl> opened;

private slots:
    // Comparing two booleans lets this pass in either kind of run. Without it, a French run that
    // fell back to English would go unnoticed, since fr() follows uiLanguage() too. A failure here
    // stops the remaining tests from running.
    void initTestCase()
    {
        // The French run is the same program for a French-speaking user.
        QCOMPARE(uiLanguage() == QLatin1String("fr"), qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("fr")));
    }

    // Qt Test calls this before each test function and again for each data row. The reset has to
    // come first, because it would otherwise discard the stubs installed below.
    void init()
    {
        resetKitServices();
        setKitSettingsHook({});
        updateChecks = quits = 0;
        opened.clear();
        kitServices().info = [] { return QVariantMap{{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Orvel")}}; };
        kitServices().checkForUpdates = [this] { ++updateChecks; };
        kitServices().quit = [this] { ++quits; };
        kitServices().openUrl = [this](const QUrl &url) { opened << url; };
    }

    // Some tests install hooks and services that capture their own locals by reference, such as
    // settingsOpened. Dropping them here keeps a later call from reaching a variable that no
    // longer exists.
    void cleanup()
    {
        setKitSettingsHook({});
        resetKitServices();
    }

    void block_data()
    {
        QTest::addColumn<bool>("withHook");
        QTest::addColumn<QStringList>("titles");
        const QString about = fr("À propos de Orvel", "About Orvel");
        const QString updates = fr("Rechercher les mises à jour…", "Check for Updates…");
        const QString settings = fr("Réglages…", "Settings…");
        const QString quit = fr("Quitter Orvel", "Quit Orvel");
        // A "-" stands for a separator. The hook adds one group, a separator and the settings
        // entry, between the update check and quit.
        QTest::newRow("no settings hook") << false << QStringList{"-", about, updates, "-", quit};
        QTest::newRow("settings hook") << true << QStringList{"-", about, updates, "-", settings, "-", quit};
    }

    void block()
    {
        QFETCH(bool, withHook);
        QFETCH(QStringList, titles);
        if (withHook)
            setKitSettingsHook([] {});

        // The status menu's own entries come first and are left as they are.
        MenuModel menu;
        MenuItem own;
        own.title = QStringLiteral("Open the captures folder");
        menu.items.push_back(own);
        appendKitItems(menu);

        QCOMPARE(menu.items.front().title, QStringLiteral("Open the captures folder"));
        QStringList read;
        // Index 0 is the program's own entry, so the kit's block starts at 1 with its separator.
        for (size_t i = 1; i < menu.items.size(); ++i) {
            const MenuItem &entry = menu.items[i];
            read << (entry.separator ? QStringLiteral("-") : entry.title);
            if (entry.separator)
                continue;
            QVERIFY(entry.enabled);
            QVERIFY(!entry.checked);
            QVERIFY(entry.submenu.empty());
            QVERIFY(entry.action);
            // A tray menu shows no key that would not work there.
            QVERIFY(entry.keyEquivalent.isEmpty());
            QCOMPARE(entry.keyModifiers, 0u);
            // Every entry but the update check carries a themed icon.
            QCOMPARE(entry.iconName.isEmpty(), i == 3);
        }
        QCOMPARE(read, titles);
    }

    void blockFollowsTheHookOfTheMoment()
    {
        MenuModel before;
        appendKitItems(before);
        setKitSettingsHook([] {});
        MenuModel after;
        appendKitItems(after);
        // The first model is measured after the hook was set and still has 5 items: the hook is
        // consulted when items are appended, and a model already built does not change.
        QCOMPARE(before.items.size(), size_t(5));
        QCOMPARE(after.items.size(), size_t(7));
    }

    void displayNameInTitles_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("name");
        // A value that is not text is not converted: 12 gives the fallback name, not "12".
        // CFBundleName is no substitute for a missing display name.
        QTest::newRow("text") << QVariantMap{{"CFBundleDisplayName", "Pixie"}} << "Pixie";
        QTest::newRow("not text") << QVariantMap{{"CFBundleDisplayName", 12}} << "Vemmary";
        QTest::newRow("missing") << QVariantMap{{"CFBundleName", "Orvel"}} << "Vemmary";
    }

    void displayNameInTitles()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, name);
        kitServices().info = [info] { return info; };
        MenuModel menu;
        appendKitItems(menu);
        QCOMPARE(menu.items[1].title, fr("À propos de ", "About ") + name);
        QCOMPARE(menu.items.back().title, fr("Quitter ", "Quit ") + name);
    }

    void actionsReachTheirServices()
    {
        int settingsOpened = 0;
        setKitSettingsHook([&] { ++settingsOpened; });
        MenuModel menu;
        appendKitItems(menu);

        // With the hook set and no entry before the block, the indexes are 1 About, 2 updates, 4
        // settings and 6 quit; 0, 3 and 5 are separators.
        menu.items[2].action();
        QCOMPARE(updateChecks, 1);
        menu.items[4].action();
        QCOMPARE(settingsOpened, 1);
        menu.items[6].action();
        QCOMPARE(quits, 1);
        QCOMPARE(updateChecks, 1);
        QCOMPARE(settingsOpened, 1);

        // The panel may not exist yet, or may exist hidden; both are valid before the About action
        // runs.
        QVERIFY(!aboutPanel() || !aboutPanel()->isVisible());
        menu.items[1].action();
        QVERIFY(aboutPanel());
        QVERIFY(aboutPanel()->isVisible());
        QCOMPARE(aboutPanel()->windowTitle(), fr("À propos de Orvel", "About Orvel"));
        aboutPanel()->hide();
        QVERIFY(opened.isEmpty());
    }

    // Rendered into the tray's menu: no entry claims a key.
    void renderedBlockClaimsNoKeys()
    {
        setKitSettingsHook([] {});
        MenuModel model;
        appendKitItems(model);
        QMenu menu;
        renderMenu(model, menu);
        const QList<QAction *> actions = menu.actions();
        // Separators become actions too, so the seven model items give seven actions and quit
        // stays at index 6.
        QCOMPARE(actions.size(), 7);
        for (QAction *action : actions) {
            QVERIFY(action->shortcut().isEmpty());
            // Nor does any show one ("Settings…  Meta+,", "Quit Orvel  Meta+Q").
            QVERIFY2(!action->text().contains(QLatin1Char('\t')), qPrintable(action->text()));
        }
        actions[6]->trigger();
        QCOMPARE(quits, 1);
    }

    // There is no settings entry without a hook, so the target is called directly to cover a
    // request that arrives anyway.
    void settingsWithoutHookDoesNothing()
    {
        QVERIFY(!hasKitSettingsHook());
        QelMenuTarget::shared().settings();
        QCOMPARE(updateChecks + quits, 0);
    }

    void updateCheckRunsOnTheMainThread()
    {
        QThread *ranOn = nullptr;
        kitServices().checkForUpdates = [&] { ranOn = QThread::currentThread(); };
        bool returned = false;
        QThread *worker = QThread::create([&] {
            QelMenuTarget::shared().updates();
            // The call waits for the check, so it has run by now.
            returned = ranOn != nullptr;
        });
        worker->start();
        // QTRY_VERIFY keeps the main thread's event loop running while it polls. The worker is
        // blocked until the check has run on this thread, so calling wait() at this point instead
        // would leave each thread waiting for the other.
        QTRY_VERIFY(worker->isFinished());
        worker->wait();
        delete worker;
        QCOMPARE(ranOn, QThread::currentThread());
        QVERIFY(returned);
    }

    void displayName_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QVariantMap{{"CFBundleDisplayName", "Orvel"}} << "Orvel";
        // An empty string is still text and is kept; the fallback is for a missing value or one of
        // another type.
        QTest::newRow("empty text is text") << QVariantMap{{"CFBundleDisplayName", ""}} << "";
        QTest::newRow("number") << QVariantMap{{"CFBundleDisplayName", 3}} << "Vemmary";
        QTest::newRow("list") << QVariantMap{{"CFBundleDisplayName", QVariantList{"Orvel"}}} << "Vemmary";
        QTest::newRow("missing, bundle name ignored") << QVariantMap{{"CFBundleName", "Orvel"}} << "Vemmary";
    }

    void displayName()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, expected);
        // Both forms are checked: the one given a map and the one that reads the installed info
        // service.
        QCOMPARE(kitDisplayName(info), expected);
        kitServices().info = [info] { return info; };
        QCOMPARE(kitDisplayName(), expected);
    }

    void versionText_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << QVariantMap{{"CFBundleShortVersionString", "1.2"}, {"CFBundleVersion", "34"}}
                              << "1.2 (34)";
        // Each missing or non-text part becomes empty while the space and parentheses stay, hence
        // " ()".
        QTest::newRow("neither") << QVariantMap{} << " ()";
        QTest::newRow("short only") << QVariantMap{{"CFBundleShortVersionString", "2.0"}} << "2.0 ()";
        QTest::newRow("numbers are not text") << QVariantMap{{"CFBundleShortVersionString", 2.0}, {"CFBundleVersion", 41}}
                                              << " ()";
    }

    void versionText()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, expected);
        QCOMPARE(kitVersionText(info), expected);
        kitServices().info = [info] { return info; };
        QCOMPARE(kitVersionText(), expected);
    }

    void buildTreeReadsTheCompiledInValues()
    {
        // This removes the stubs that init() installed, so the values come from the kit's
        // defaults. The anchored pattern accepts a form such as "1.2.3 (45)" and nothing around
        // it.
        resetKitServices();
        QCOMPARE(kitDisplayName(), QStringLiteral("Orvel"));
        QVERIFY(kitVersionText().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+ \\(\\d+\\)$"))));
    }
};

QTEST_MAIN(KitMenuTest)
#include "tst_kitmenu.moc"
