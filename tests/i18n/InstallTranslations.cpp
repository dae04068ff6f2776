// SPDX-License-Identifier: MIT
// Linked into every test program: its application object, once made, answers
// in the run's language, as Orvel's own entry points do (installTranslations()
// right after their application object).
#include "core/Localization.h"

#include <QCoreApplication>

namespace {
void installOrvelTranslations() { orvel::installTranslations(); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installOrvelTranslations)
