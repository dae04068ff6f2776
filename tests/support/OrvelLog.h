// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QMap>
#include <QString>

// Orvel's log as the README asks for it in a bug report, each line led by
// its category, so that a line from Qt or the desktop stands out.
inline QMap<QString, QString> orvelLogEnvironment()
{
    return {{QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("orvel.*.debug=true")},
            {QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}")}};
}

// The lines of `said` that are not Orvel's own log.
inline QByteArrayList foreignLines(const QByteArray &said)
{
    QByteArrayList foreign;
    for (const QByteArray &line : said.split('\n'))
        if (!line.isEmpty() && !line.startsWith("orvel."))
            foreign << line;
    return foreign;
}
