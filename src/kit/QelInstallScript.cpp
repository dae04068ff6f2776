// SPDX-License-Identifier: MIT
#include "QelInstallScript.h"

#include <QStringList>

#include <algorithm>

namespace orvel {

QString QelInstallScript::text(qint64 pid, int waitSeconds)
{
    const int polls = std::max(1, (waitSeconds * 10 + 2) / 3); // one every 0.3 s
    return QStringList{
        QStringLiteral(R"([ %1 -ge 2 ] || { rm -rf "$3"; exit 1; }; n=0; while kill -0 %1 2>/dev/null; do )"
                       R"(n=$((n+1)); [ $n -le %2 ] || { rm -rf "$3"; exit 1; }; sleep 0.3; done)")
            .arg(pid)
            .arg(polls),
        // The copy goes to a sibling folder, so a copy cut short never touches
        // the installed bundle; the renames that follow are each atomic. A
        // leftover "$1.new" that cannot be removed stops the update rather than
        // receiving the copy inside it. "$1.old" goes only once "$1" is whole again.
        QStringLiteral(R"(rm -rf "$1.new" && cp -a "$2" "$1.new" && rm -rf "$1.old" && mv "$1" "$1.old" && )"
                       R"({ mv "$1.new" "$1" || mv "$1.old" "$1"; }; [ -d "$1" ] && rm -rf "$1.new" "$1.old")"),
        QStringLiteral(":"),
        QStringLiteral(R"(setsid -f nohup "$1/bin/orvel" </dev/null >/dev/null 2>&1)"),
        QStringLiteral(R"(rm -rf "$3")"),
    }
        .join(QLatin1Char('\n'));
}

} // namespace orvel
