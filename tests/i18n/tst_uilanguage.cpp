// SPDX-License-Identifier: MIT
#include "ScaledCapture.h"
#include "SilentSurface.h"
#include "app/AppDelegate.h"
#include "app/StatusMenu.h"
#include "core/KeyNames.h"
#include "core/Localization.h"
#include "core/ModifierFlags.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/Shortcut.h"
#include "paste/PasteArmer.h"
#include "platform/fake/FakePlatform.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace orvel;

namespace {

// Checks translated texts by running the real menu, notification, shortcut and countdown code and
// comparing what it returns with a table. Each _data function fills one column per language,
// expected() picks the column that uiLanguage() names, and the matching test function compares
// that text with what was shown. initTestCase() first installs a fake platform and clears stored
// settings; the tests share both, so a test that changes either has to put it back or reset it.
// The silent classes let the delegate run without a real tray icon or countdown window.
class SilentStatusItem final : public StatusItem {
public:
    void setSymbol(const QString &) override {}
    void setMenu(const MenuModel &) override {}
};

// Takes the delegate's countdown calls and shows nothing; the countdown's wording is checked in
// keys() through countdownText() instead.
class SilentCountdown final : public CountdownDisplay {
public:
    void show(const QPointF &) override {}
    void setText(const QString &) override {}
    void orderOut() override {}
};

// Every title of a menu, submenus included, top to bottom.
QStringList titles(const std::vector<MenuItem> &items)
{
    QStringList all;
    // Depth first: a parent's title comes just before those of its submenu, so A holding B and C,
    // followed by D, gives A, B, C, D. An empty submenu adds nothing and ends the recursion.
    for (const MenuItem &item : items)
        all << item.title << titles(item.submenu);
    return all;
}

// The language the run's environment asks for (LANGUAGE, set by CMake's
// orvel_language_run), so that no run silently checks English twice.
QString askedLanguage()
{
    // An unset and an empty LANGUAGE both read as empty here and count as English. Any other value
    // is compared whole, so it must be spelled like a column name, as in pt_BR.
    const QString asked = qEnvironmentVariable("LANGUAGE");
    return asked.isEmpty() ? QStringLiteral("en") : asked;
}

} // namespace

// What a user sees in each of Orvel's languages, read at run time through the
// real code and the built-in catalogs: the tray menu model, a notification,
// shortcuts and key names, the paste countdown. The same program runs once
// per language (tests/i18n/CMakeLists.txt); one table holds every language.
class UiLanguageTest : public QObject {
    Q_OBJECT
    FakePlatform *fake = nullptr;

    // The row's text in the run's language.
    QString expected()
    {
        // QFETCH declares a variable named after its column and reads the current row, so this
        // works only while a data-driven test function is running.
        const QString language = uiLanguage();
        QFETCH(QString, en);
        QFETCH(QString, fr);
        QFETCH(QString, de);
        QFETCH(QString, es);
        QFETCH(QString, pt_BR);
        const QMap<QString, QString> byLanguage{{"en", en}, {"fr", fr}, {"de", de}, {"es", es}, {"pt_BR", pt_BR}};
        // A language missing from the map gives an empty string, so a new language needs a QFETCH,
        // a map entry, a column and a text in each row.
        return byLanguage.value(language);
    }

    static void columns()
    {
        // The order here is the order in which every row must stream its texts; two swapped texts
        // would still compile and be checked against the wrong language.
        for (const char *language : {"en", "fr", "de", "es", "pt_BR"})
            QTest::addColumn<QString>(language);
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase() makes QTest skip the test functions, so a run whose catalog
        // did not load stops here.
        QCOMPARE(uiLanguage(), askedLanguage());
        auto platform = std::make_unique<FakePlatform>();
        // The raw pointer is taken before the move below hands over ownership, since the
        // unique_ptr is null afterwards. The tests use it to reach the fake's recorded
        // notifications.
        fake = platform.get();
        // The keys carrying 4 and 5 on the reference keyboard, by evdev code.
        fake->layout.labels = {{5, QStringLiteral("4")}, {6, QStringLiteral("5")}};
        installPlatform(std::move(platform));
        registerDefaultSettings();
        // Values left by an earlier run could change texts that carry a setting, such as "Wait for
        // a click (5 s)".
        for (const SettingDefinition &d : settingDefinitions())
            SettingsStore::standard().remove(d.key);
    }

    void trayMenu_data()
    {
        columns();
        QTest::newRow("interactive capture")
            << "Interactive capture" << "Capture interactive" << "Interaktive Aufnahme" << "Captura interactiva"
            << "Captura interativa";
        // Needs both the label 5 set in initTestCase() and the failed slot that trayMenu() puts in
        // the state.
        QTest::newRow("a taken shortcut")
            << "Full screen  (Ctrl+Alt+Super+5 — inactive)" << "Écran entier  (Ctrl+Alt+Super+5 — inactif)"
            << "Ganzer Bildschirm  (Strg+Alt+Super+5 – inaktiv)" << "Pantalla completa  (Ctrl+Alt+Super+5, inactivo)"
            << "Tela inteira  (Ctrl+Alt+Super+5 — inativo)";
        QTest::newRow("last capture")
            << "Last: 1800×1125 · 244 KB (resized)" << "Dernière : 1800×1125 · 244 Ko (réduite)"
            << "Zuletzt: 1800×1125 · 244\u00a0KB (verkleinert)" << "Última: 1800×1125 · 244\u00a0KB (reducida)"
            << "Última: 1800×1125 · 244\u00a0KB (reduzida)";
        QTest::newRow("copy again")
            << "Copy again to the clipboard" << "Recopier dans le presse-papiers"
            << "Erneut in die Zwischenablage kopieren" << "Copiar de nuevo al portapapeles"
            << "Copiar novamente para a área de transferência";
        QTest::newRow("what is pasted")
            << "What is pasted: The file" << "Ce qui est collé : Le fichier" << "Was eingefügt wird: Die Datei"
            << "Qué se pega: El archivo" << "O que é colado: O arquivo";
        QTest::newRow("longest side")
            << "Longest side: 1800 px" << "Côté max : 1800 px" << "Längste Seite: 1800\u00a0px"
            << "Lado mayor: 1800\u00a0px" << "Lado maior: 1800\u00a0px";
        QTest::newRow("quality")
            << "Balanced (72%)" << "Équilibrée (72 %)" << "Ausgewogen (72\u00a0%)" << "Equilibrada (72\u00a0%)"
            << "Equilibrada (72%)";
        QTest::newRow("wait for a click")
            << "Wait for a click (5 s)" << "Attendre un clic (5 s)" << "Auf einen Klick warten (5\u00a0s)"
            << "Esperar un clic (5\u00a0s)" << "Esperar um clique (5\u00a0s)";
        QTest::newRow("launch at login")
            << "Launch at login" << "Lancer au démarrage" << "Beim Anmelden starten" << "Abrir al iniciar sesión"
            << "Abrir ao iniciar a sessão";
        QTest::newRow("captures folder")
            << "Open the captures folder" << "Ouvrir le dossier des captures" << "Aufnahmeordner öffnen"
            << "Abrir la carpeta de capturas" << "Abrir a pasta de capturas";
        QTest::newRow("about") << "About Orvel" << "À propos de Orvel" << "Über Orvel" << "Acerca de Orvel"
                               << "Sobre o Orvel";
        QTest::newRow("updates")
            << "Check for Updates…" << "Rechercher les mises à jour…" << "Nach Aktualisierungen suchen …"
            << "Buscar actualizaciones…" << "Verificar atualizações…";
        QTest::newRow("quit") << "Quit Orvel" << "Quitter Orvel" << "Orvel beenden" << "Salir de Orvel"
                              << "Sair do Orvel";
    }
    void trayMenu()
    {
        StatusMenuState state;
        state.lastResult = scaledCapture();
        state.failedSlots = {ShortcutSlot::fullScreen};
        // Flattening the menu lets a row match at any depth, so moving an item into a submenu does
        // not break its row. contains() compares whole titles, not parts of them.
        const QStringList shown = titles(statusMenuModel(state, {}).items);
        const QString text = expected();
        QVERIFY2(shown.contains(text), qPrintable(text + QStringLiteral(" not in:\n") + shown.join(QLatin1Char('\n'))));
    }

    void notification_data()
    {
        columns();
        // Both rows run the whole capture again, and each passes if its text equals either the
        // title or the body.
        QTest::newRow("title") << "Capture ready" << "Capture prête" << "Aufnahme bereit" << "Captura lista"
                               << "Captura pronta";
        QTest::newRow("body")
            << "1800×1125 · 244 KB · Ctrl+V to paste" << "1800×1125 · 244 Ko · Ctrl+V pour coller"
            << "1800×1125 · 244\u00a0KB · Strg+V zum Einfügen" << "1800×1125 · 244\u00a0KB · Ctrl+V para pegar"
            << "1800×1125 · 244\u00a0KB · Ctrl+V para colar";
    }
    // A manual-paste capture through the real delegate, as the tray runs it.
    void notification()
    {
        SettingsStore::standard().setValue(keys::pasteBehavior, QStringLiteral("manual"));
        AppDelegate::Parts parts;
        parts.makeStatusItem = [] { return std::make_unique<SilentStatusItem>(); };
        parts.makeCountdown = [] { return std::make_unique<SilentCountdown>(); };
        parts.makeOverlaySurface = [](const QRectF &f, OverlayViewDelegate &) { return std::make_unique<SilentSurface>(f); };
        parts.capture = [](const CaptureTarget &) { return scaledCapture(); };
        // Runs the job at once on the calling thread, so there is no worker to wait for;
        // processEvents() below then delivers what was queued.
        parts.runInBackground = [](std::function<void()> job) { job(); };
        // The fake outlives each row, and the previous row's notification would make the count
        // below two.
        fake->notifications.posted.clear();
        AppDelegate app(*fake, std::move(parts));
        app.applicationDidFinishLaunching();
        app.fullScreenCapture();
        QCoreApplication::processEvents();
        // Removed before the first check, because a failing QCOMPARE returns from the function and
        // would leave the manual setting to later tests.
        SettingsStore::standard().remove(keys::pasteBehavior);
        // Also guards first() below, which must not be called on an empty list.
        QCOMPARE(fake->notifications.posted.size(), 1);
        const QString text = expected();
        const auto &[title, body] = fake->notifications.posted.first();
        QVERIFY2(title == text || body == text, qPrintable(title + QStringLiteral(" / ") + body));
    }

    void keys_data()
    {
        columns();
        // The 4 is the label given to evdev code 5 in initTestCase().
        QTest::newRow("interactive shortcut") << "Ctrl+Alt+Super+4" << "Ctrl+Alt+Super+4" << "Strg+Alt+Super+4"
                                              << "Ctrl+Alt+Super+4" << "Ctrl+Alt+Super+4";
        // keys() passes 0x1B00, which has four bits set, one for each modifier named here. The
        // text ends in "+" because no key follows.
        QTest::newRow("all modifiers") << "Ctrl+Alt+Shift+Super+" << "Ctrl+Alt+Maj+Super+"
                                       << "Strg+Alt+Umschalt+Super+" << "Ctrl+Alt+Mayús+Super+"
                                       << "Ctrl+Alt+Shift+Super+";
        QTest::newRow("backspace") << "Backspace" << "Retour arrière" << "Rücktaste" << "Retroceso" << "Backspace";
        QTest::newRow("delete") << "Delete" << "Suppr" << "Entf" << "Supr" << "Delete";
        QTest::newRow("escape") << "Esc" << "Échap" << "Esc" << "Esc" << "Esc";
        QTest::newRow("countdown")
            << "Click where to paste · 4 s  (Esc cancels)" << "Cliquez où coller · 4 s  (Échap annule)"
            << "Zum Einfügen klicken · 4\u00a0s  (Esc bricht ab)" << "Haga clic donde pegar · 4\u00a0s  (Esc cancela)"
            << "Clique onde colar · 4\u00a0s  (Esc cancela)";
    }
    void keys()
    {
        // The row's tag chooses the call, so renaming a row means changing its branch too: an
        // unmatched tag falls through to the countdown text.
        const QString row = QString::fromUtf8(QTest::currentDataTag());
        QString shown;
        if (row == u"interactive shortcut")
            shown = displayString(shortcut(ShortcutSlot::interactive));
        else if (row == u"all modifiers")
            shown = modifierGlyphs(0x1B00);
        else if (row == u"backspace")
            shown = keyName(51);
        else if (row == u"delete")
            shown = keyName(117);
        else if (row == u"escape")
            shown = keyName(53);
        else
            shown = countdownText(4);
        QCOMPARE(shown, expected());
        // What is stored never changes with the language.
        QCOMPARE(storageString(shortcut(ShortcutSlot::interactive)), QStringLiteral("21:6400"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    UiLanguageTest test;
    // qExec() returns nonzero when a test fails, which becomes the exit code of this language's
    // run.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_uilanguage.moc"
