// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace orvel {

// True when the user's first preferred language is French; computed once per run.
bool isFrench();
// The French text when isFrench(), else the English one.
QString localized(const QString &fr, const QString &en);

// The rule itself, for a given ordered list of preferred languages.
bool prefersFrench(const QStringList &preferredLanguages);
// The user's preferred languages as the desktop defines them: LANGUAGE (a colon
// list), then the first of LC_ALL, LC_MESSAGES and LANG.
QStringList preferredLanguages();

} // namespace orvel
