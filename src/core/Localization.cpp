// SPDX-License-Identifier: MIT
#include "Localization.h"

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

bool prefersFrench(const QStringList &preferredLanguages)
{
    // Only the first entry decides: "en, fr" is English, and so is an empty list.
    const QString first = preferredLanguages.isEmpty() ? QStringLiteral("en") : preferredLanguages.first();
    return first.startsWith(QLatin1String("fr"), Qt::CaseSensitive);
}

bool isFrench()
{
    // Evaluated at the first call; later changes to the environment have no effect.
    static const bool french = prefersFrench(preferredLanguages());
    return french;
}

QString localized(const QString &fr, const QString &en) { return isFrench() ? fr : en; }

} // namespace orvel
