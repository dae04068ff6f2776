// SPDX-License-Identifier: MIT
#include "Localization.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

// The catalogs live in orvel_core's resources, whose initialiser the linker
// would drop unless something refers to it.
static void initTranslationResources() { Q_INIT_RESOURCE(orvel_translations); }

namespace orvel {

namespace {

// fr_FR.UTF-8@euro -> fr_FR; the C locale means untranslated, that is English.
QString languageOf(QString entry)
{
    // An entry that begins with "." or "@" is cut to nothing; preferredLanguages() drops such
    // empty results.
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == QLatin1Char('.') || entry[i] == QLatin1Char('@')) {
            entry.truncate(i);
            break;
        }
    }
    // Compared after the cut, so that C.UTF-8 also becomes "en".
    if (entry == QLatin1String("C") || entry == QLatin1String("POSIX"))
        return QStringLiteral("en");
    return entry;
}

} // namespace

QStringList preferredLanguages()
{
    // Duplicates stay: LANGUAGE=fr:en with LANG=fr_FR.UTF-8 gives fr, en, fr_FR.
    QStringList languages;
    const QStringList listed = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &entry : listed) {
        const QString language = languageOf(entry);
        if (!language.isEmpty())
            languages << language;
    }
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (value.isEmpty())
            continue;
        const QString language = languageOf(value);
        if (!language.isEmpty())
            languages << language;
        // The first variable that is set and not empty ends the search, so LC_ALL=C hides
        // LANG=fr_FR.UTF-8 and adds only "en".
        break;
    }
    return languages;
}

QStringList catalogLanguages()
{
    // The build's list (cmake/Translations.cmake), in its order.
    static const QStringList languages = QString::fromLatin1(ORVEL_CATALOGS).split(QLatin1Char(','));
    return languages;
}

QString catalogLanguage(const QStringList &preferredLanguages)
{
    for (const QString &entry : preferredLanguages) {
        // Language codes are lower case, territories upper case: "fr_CA", "fr-CA".
        qsizetype cut = entry.indexOf(QLatin1Char('_'));
        if (cut < 0)
            cut = entry.indexOf(QLatin1Char('-'));
        const QString language = cut < 0 ? entry : entry.left(cut);
        const QString territory = cut < 0 ? QString() : entry.mid(cut + 1);
        if (language == QLatin1String("en"))
            return QStringLiteral("en");
        if (language == QLatin1String("pt")) {
            // Brazilian Portuguese serves "pt" alone; Portugal's is another catalog.
            if (territory.isEmpty() || territory == QLatin1String("BR"))
                return QStringLiteral("pt_BR");
            continue;
        }
        if (catalogLanguages().contains(language))
            return language;
    }
    return QStringLiteral("en");
}

QString uiLanguage()
{
    static const QString language = catalogLanguage(preferredLanguages());
    return language;
}

void installTranslations()
{
    // Kept by the application object it was installed into, and gone with it.
    static QPointer<QCoreApplication> installedInto;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || installedInto == app)
        return;
    installedInto = app;
    const QString language = uiLanguage();
    if (language == QLatin1String("en"))
        return;
    initTranslationResources();
    auto *translator = new QTranslator(app);
    if (translator->load(QStringLiteral(":/i18n/orvel_%1.qm").arg(language)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace orvel
