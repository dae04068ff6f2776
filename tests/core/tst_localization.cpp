// SPDX-License-Identifier: MIT
#include "core/Localization.h"

#include <QCoreApplication>
#include <QTest>

using namespace orvel;

namespace {

// Checks how the user's language is found in the environment, which catalog serves it, and that
// the built-in French catalog translates. The language of the run is fixed once, so main() sets a
// French environment before it makes the application object. The table tests can still try other
// languages, since catalogLanguage works on a list it is given and preferredLanguages reads the
// environment again at each call. The order of these names is that of the values in the
// "environment" column, which are matched by index.
const char *const localeVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

} // namespace

// The tests run in the order they are declared. languageIsChosenOncePerRun leaves LANGUAGE at
// "de", and the French texts expected after it hold only because the choice was made earlier.
class LocalizationTest : public QObject {
    Q_OBJECT

private slots:
    // The language is fixed by the environment the program starts in (set in main()).
    void initTestCase() { QCOMPARE(uiLanguage(), QStringLiteral("fr")); }

    void languageIsChosenOncePerRun()
    {
        qputenv("LANGUAGE", "de");
        QCOMPARE(uiLanguage(), QStringLiteral("fr"));
    }

    // The built-in catalog answers once installed, in the run's language.
    void installedCatalogTranslates()
    {
        installTranslations();
        installTranslations(); // once per application object: a second call adds nothing
        // The placeholder is filled after the lookup: the catalog is searched for "Quit %1", and a
        // text with the name already in it would not be found.
        QCOMPARE(QCoreApplication::translate("QelKitMenu", "Quit %1").arg(QStringLiteral("Orvel")),
                 QStringLiteral("Quitter Orvel"));
        // The third argument tells apart equal texts with different meanings and has to match the
        // catalog entry as well.
        QCOMPARE(QCoreApplication::translate("Shortcut", "Shift", "modifier"), QStringLiteral("Maj"));
        // A text no catalog has stays as the source wrote it.
        QCOMPARE(QCoreApplication::translate("QelKitMenu", "Not a text of Orvel's"), QStringLiteral("Not a text of Orvel's"));
    }

    void catalogLanguages()
    {
        // The namespace is spelled out because this test has the same name and would hide the
        // function. English is absent from the list, although it is what catalogLanguage answers
        // when nothing else fits.
        QCOMPARE(orvel::catalogLanguages(), (QStringList{"fr", "de", "es", "pt_BR"}));
    }

    void firstLanguageWithACatalogDecides_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<QString>("catalog");
        QTest::newRow("fr") << QStringList{"fr"} << "fr";
        QTest::newRow("fr-FR") << QStringList{"fr-FR"} << "fr";
        QTest::newRow("fr-CA") << QStringList{"fr-CA"} << "fr";
        QTest::newRow("fr_BE then en_US") << QStringList{"fr_BE", "en_US"} << "fr";
        // English ends the search even though it is not in the catalog list; otherwise this user
        // would get French as the second choice.
        QTest::newRow("en-US then fr-FR") << QStringList{"en-US", "fr-FR"} << "en";
        QTest::newRow("de then fr") << QStringList{"de", "fr"} << "de";
        QTest::newRow("de_AT") << QStringList{"de_AT"} << "de";
        QTest::newRow("de_CH") << QStringList{"de_CH"} << "de";
        QTest::newRow("es_MX") << QStringList{"es_MX"} << "es";
        QTest::newRow("es-419") << QStringList{"es-419"} << "es";
        QTest::newRow("pt_BR") << QStringList{"pt_BR"} << "pt_BR";
        QTest::newRow("pt-BR") << QStringList{"pt-BR"} << "pt_BR";
        // Plain "pt" accepts the Brazilian catalog, but "pt_PT" names another country and is
        // passed over.
        QTest::newRow("pt alone") << QStringList{"pt"} << "pt_BR";
        QTest::newRow("pt_PT is not Brazil's") << QStringList{"pt_PT", "en"} << "en";
        QTest::newRow("pt_PT then es") << QStringList{"pt_PT", "es"} << "es";
        QTest::newRow("no catalog, then German") << QStringList{"it_IT", "nl", "de_DE"} << "de";
        QTest::newRow("no catalog, then English") << QStringList{"it", "en", "fr"} << "en";
        QTest::newRow("no catalog at all") << QStringList{"it", "nl"} << "en";
        QTest::newRow("en-FR") << QStringList{"en-FR"} << "en";
        // Language codes are matched with their case, so "FR" finds nothing and English remains.
        QTest::newRow("upper-case FR") << QStringList{"FR"} << "en";
        QTest::newRow("empty list") << QStringList{} << "en";
    }
    void firstLanguageWithACatalogDecides()
    {
        QFETCH(QStringList, languages);
        QFETCH(QString, catalog);
        QCOMPARE(catalogLanguage(languages), catalog);
    }

    void preferredLanguagesFromEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("catalog");
        // LANGUAGE is split at the colons, then the locale follows without its encoding: "fr:en"
        // and "en_US.UTF-8" give fr, en, en_US.
        QTest::newRow("LANGUAGE list first") << QStringList{"fr:en", "", "", "en_US.UTF-8"}
                                             << QStringList{"fr", "en", "en_US"} << "fr";
        QTest::newRow("empty LANGUAGE entries") << QStringList{"::fr_CA::", "", "", ""} << QStringList{"fr_CA"}
                                                << "fr";
        // Of the three locale variables only the first one set counts, in the order LC_ALL,
        // LC_MESSAGES, LANG; the French ones do not appear in the list.
        QTest::newRow("LC_ALL wins over LC_MESSAGES and LANG")
            << QStringList{"", "de_DE.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8"} << QStringList{"de_DE"} << "de";
        QTest::newRow("LC_MESSAGES wins over LANG") << QStringList{"", "", "fr_FR.UTF-8@euro", "en_GB.UTF-8"}
                                                    << QStringList{"fr_FR"} << "fr";
        QTest::newRow("LANG alone") << QStringList{"", "", "", "fr_BE.ISO-8859-1"} << QStringList{"fr_BE"} << "fr";
        QTest::newRow("LANG alone, Brazil") << QStringList{"", "", "", "pt_BR.UTF-8"} << QStringList{"pt_BR"}
                                            << "pt_BR";
        QTest::newRow("C is English") << QStringList{"", "", "", "C"} << QStringList{"en"} << "en";
        QTest::newRow("C.UTF-8 is English") << QStringList{"", "C.UTF-8", "", "fr_FR.UTF-8"} << QStringList{"en"}
                                            << "en";
        QTest::newRow("POSIX is English") << QStringList{"", "", "POSIX", ""} << QStringList{"en"} << "en";
        // Repeated languages are kept: fr_FR comes once from LANGUAGE and once from LANG. This
        // does no harm, as the first match decides.
        QTest::newRow("German first, French second") << QStringList{"de_DE:fr_FR", "", "", "fr_FR.UTF-8"}
                                                     << QStringList{"de_DE", "fr_FR", "fr_FR"} << "de";
        QTest::newRow("a language without catalog, then LANG") << QStringList{"it", "", "", "es_ES.UTF-8"}
                                                                 << QStringList{"it", "es_ES"} << "es";
        QTest::newRow("English first, then C") << QStringList{"en_GB:de", "", "", "C.UTF-8"}
                                               << QStringList{"en_GB", "de", "en"} << "en";
        QTest::newRow("nothing set") << QStringList{"", "", "", ""} << QStringList{} << "en";
    }
    void preferredLanguagesFromEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, expected);
        QFETCH(QString, catalog);
        for (int i = 0; i < 4; ++i) {
            // An empty value in the row means the variable is absent, so a value left by the
            // previous row has to be removed.
            if (environment[i].isEmpty())
                qunsetenv(localeVariables[i]);
            else
                qputenv(localeVariables[i], environment[i].toUtf8());
        }
        const QStringList languages = preferredLanguages();
        QCOMPARE(languages, expected);
        QCOMPARE(catalogLanguage(languages), catalog);
    }
};

// Written out instead of using a Qt Test macro, which would make the application object before the
// environment could be set.
int main(int argc, char **argv)
{
    // Before the application object, whose making installs the catalog.
    qputenv("LANGUAGE", "fr_CA:en");
    // Emptied so that values from the calling shell cannot take precedence over LANG below.
    qputenv("LC_ALL", "");
    qputenv("LC_MESSAGES", "");
    qputenv("LANG", "en_US.UTF-8");
    QCoreApplication app(argc, argv);
    LocalizationTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_localization.moc"
