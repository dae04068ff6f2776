// SPDX-License-Identifier: MIT
#include "CommandLineSlot.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace orvel {

// Cuts the command line into words and tests neighbouring pairs: a word whose file name is orvel,
// then the subcommand.
std::optional<ShortcutSlot> commandLineSlot(const QString &commandLine)
{
    static const QRegularExpression separators(QStringLiteral("[\\s;,'\"]+"));
    const QStringList words = commandLine.split(separators, Qt::SkipEmptyParts);
    // Stopping one word early keeps words[i + 1] in range; an empty list ends the loop at once.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        if (QFileInfo(words[i]).fileName() != QLatin1String("orvel"))
            continue;
        if (words[i + 1] == QLatin1String("capture-interactive"))
            return ShortcutSlot::interactive;
        if (words[i + 1] == QLatin1String("capture-screen"))
            return ShortcutSlot::fullScreen;
    }
    return std::nullopt;
}

} // namespace orvel
