// SPDX-License-Identifier: MIT
#include "ProgramName.h"

#include <QRegularExpression>

namespace orvel {

QString programName(const QStringList &names)
{
    // X gives the instance first and the class, which is capitalised for
    // people to read, last.
    const QString name = names.isEmpty() ? QString() : names.last().trimmed();
    // "org.gnome.TextEditor" is a domain name turned round; "Gimp-2.10" is not.
    static const QRegularExpression reversedDomain(QStringLiteral("^[a-z][a-z0-9-]*(\\.[A-Za-z0-9_-]+){2,}$"));
    if (reversedDomain.match(name).hasMatch())
        return name.section(QLatin1Char('.'), -1);
    return name;
}

} // namespace orvel
