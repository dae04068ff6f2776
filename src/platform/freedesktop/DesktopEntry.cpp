// SPDX-License-Identifier: MIT
#include "DesktopEntry.h"

#include <QList>

namespace orvel {

DesktopEntry DesktopEntry::parse(const QByteArray &contents)
{
    DesktopEntry entry;
    bool inMainGroup = false;
    bool mainGroupSeen = false;
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // A second [Desktop Entry] is malformed; the first one counts.
            inMainGroup = !mainGroupSeen && line == "[Desktop Entry]";
            mainGroupSeen = mainGroupSeen || inMainGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals <= 0)
            continue;
        const QString key = QString::fromUtf8(line.left(equals).trimmed());
        if (!entry.values_.contains(key))
            entry.values_.insert(key, QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
    return entry;
}

std::optional<QString> DesktopEntry::execProgram(const QString &path)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // Escaped inside the quotes by the quoting rule.
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");

    // Launchers split the program from environment assignments on '=', and a
    // string value cannot carry control characters.
    if (path.isEmpty() || path.contains(u'='))
        return std::nullopt;
    bool needsQuotes = false;
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
        needsQuotes = needsQuotes || reserved.contains(c);
    }

    QString quoted;
    if (needsQuotes) {
        quoted += u'"';
        for (const QChar c : path) {
            if (escapedInQuotes.contains(c))
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    } else {
        quoted = path;
    }
    // Readers undo the string escapes before the quoting, so every backslash
    // is doubled once more; '%' would otherwise start a field code.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'%', QStringLiteral("%%"));
    return quoted;
}

} // namespace orvel
