// SPDX-License-Identifier: MIT
#include "core/Localization.h"

#include <QTest>

using namespace orvel;

namespace {

// Checks how the language is chosen from the environment. preferredLanguages turns the four
// variables named here into a list, prefersFrench judges a list by its first entry, and isFrench
// keeps a single answer for the whole run. initTestCase must therefore set the environment before
// isFrench is first called. Later tests can change the variables, because preferredLanguages reads
// them afresh. The order of this array matches the environment column further down.
const char *const localeVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

} // namespace

class LocalizationTest : public QObject {
    Q_OBJECT

private slots:
    // The language is fixed by the environment the program starts in.
    void initTestCase()
    {
        // LANG says English, so a French answer shows that LANGUAGE is taken first.
        qputenv("LANGUAGE", "fr_CA:en");
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
        qputenv("LANG", "en_US.UTF-8");
        QVERIFY(isFrench());
    }

    void languageIsChosenOncePerRun()
    {
        // A fresh reading would now give English, yet isFrench and localized must hold to the
        // first answer.
        qputenv("LANGUAGE", "en");
        QVERIFY(isFrench());
        QCOMPARE(localized(QStringLiteral("Quitter Orvel"), QStringLiteral("Quit Orvel")), QStringLiteral("Quitter Orvel"));
    }

    void firstPreferredLanguageDecides_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<bool>("french");
        QTest::newRow("fr") << QStringList{"fr"} << true;
        QTest::newRow("fr-FR") << QStringList{"fr-FR"} << true;
        QTest::newRow("fr-CA") << QStringList{"fr-CA"} << true;
        QTest::newRow("fr_BE then en_US") << QStringList{"fr_BE", "en_US"} << true;
        QTest::newRow("en-US then fr-FR") << QStringList{"en-US", "fr-FR"} << false;
        QTest::newRow("de then fr") << QStringList{"de", "fr"} << false;
        // The language part decides, not the region: this is English as used in France.
        QTest::newRow("en-FR") << QStringList{"en-FR"} << false;
        // The match is case-sensitive, so FR does not count as French.
        QTest::newRow("upper-case FR") << QStringList{"FR"} << false;
        QTest::newRow("empty list") << QStringList{} << false;
    }
    void firstPreferredLanguageDecides()
    {
        QFETCH(QStringList, languages);
        QFETCH(bool, french);
        QCOMPARE(prefersFrench(languages), french);
    }

    void preferredLanguagesFromEnvironment_data()
    {
        QTest::addColumn<QStringList>("environment"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("french");
        // Entries of LANGUAGE come first, in order, then the locale without its encoding:
        // en_US.UTF-8 is added as en_US.
        QTest::newRow("LANGUAGE list first") << QStringList{"fr:en", "", "", "en_US.UTF-8"}
                                             << QStringList{"fr", "en", "en_US"} << true;
        QTest::newRow("empty LANGUAGE entries") << QStringList{"::fr_CA::", "", "", ""} << QStringList{"fr_CA"}
                                                << true;
        // Only the first non-empty one of LC_ALL, LC_MESSAGES and LANG adds an entry, so both
        // French values are ignored.
        QTest::newRow("LC_ALL wins over LC_MESSAGES and LANG")
            << QStringList{"", "de_DE.UTF-8", "fr_FR.UTF-8", "fr_FR.UTF-8"} << QStringList{"de_DE"} << false;
        QTest::newRow("LC_MESSAGES wins over LANG") << QStringList{"", "", "fr_FR.UTF-8@euro", "en_GB.UTF-8"}
                                                    << QStringList{"fr_FR"} << true;
        QTest::newRow("LANG alone") << QStringList{"", "", "", "fr_BE.ISO-8859-1"} << QStringList{"fr_BE"} << true;
        QTest::newRow("C is English") << QStringList{"", "", "", "C"} << QStringList{"en"} << false;
        QTest::newRow("C.UTF-8 is English") << QStringList{"", "C.UTF-8", "", "fr_FR.UTF-8"} << QStringList{"en"}
                                            << false;
        QTest::newRow("POSIX is English") << QStringList{"", "", "POSIX", ""} << QStringList{"en"} << false;
        // Duplicates are kept: fr_FR comes once from LANGUAGE and once from LANG.
        QTest::newRow("German first, French second") << QStringList{"de_DE:fr_FR", "", "", "fr_FR.UTF-8"}
                                                     << QStringList{"de_DE", "fr_FR", "fr_FR"} << false;
        QTest::newRow("nothing set") << QStringList{"", "", "", ""} << QStringList{} << false;
    }
    void preferredLanguagesFromEnvironment()
    {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, expected);
        QFETCH(bool, french);
        for (int i = 0; i < 4; ++i) {
            // Each row sets or clears all four variables, so nothing from the previous row or the
            // caller's environment leaks in.
            if (environment[i].isEmpty())
                qunsetenv(localeVariables[i]);
            else
                qputenv(localeVariables[i], environment[i].toUtf8());
        }
        const QStringList languages = preferredLanguages();
        QCOMPARE(languages, expected);
        QCOMPARE(prefersFrench(languages), french);
    }
};

QTEST_GUILESS_MAIN(LocalizationTest)
#include "tst_localization.moc"
