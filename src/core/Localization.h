// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace orvel {

// The user's preferred languages as the desktop defines them: LANGUAGE (a colon
// list), then the first of LC_ALL, LC_MESSAGES and LANG.
QStringList preferredLanguages();

// The languages Orvel has a catalog for, by their catalog names ("fr", "de",
// "es", "pt_BR"); English is the source texts' own and has none.
QStringList catalogLanguages();

// The catalog for an ordered list of preferred languages: the first entry
// that English or a catalog answers decides ("de_AT" takes "de", "pt" and
// "pt_BR" take "pt_BR"); "en" when English comes first or nothing matches.
QString catalogLanguage(const QStringList &preferredLanguages);

// The run's language, catalogLanguage(preferredLanguages()), computed once.
QString uiLanguage();

// Makes Qt's translate() answer in uiLanguage(): loads that catalog (built
// into the program as :/i18n/orvel_<language>.qm) into the running
// QCoreApplication. Once per application object; does nothing without one,
// or for English. Every entry point that shows text calls it right after
// making its application object.
void installTranslations();

} // namespace orvel
