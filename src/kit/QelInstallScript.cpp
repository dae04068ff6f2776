#include "QelInstallScript.h"

#include <QStringList>

namespace orvel {

QString QelInstallScript::text(qint64 pid)
{
    // The old bundle is put back only when the copy fails. Once the copy has
    // succeeded the new bundle is complete, so a failure to delete the old one
    // leaves it aside as "$1.old" (the next update removes it first) rather
    // than trading a good new bundle for a half-deleted old one.
    return QStringList{
        QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 0.3; done").arg(pid),
        QStringLiteral(R"(rm -rf "$1.old" && mv "$1" "$1.old" && )"
                       R"({ if cp -a "$2" "$1"; then rm -rf "$1.old"; else rm -rf "$1"; mv "$1.old" "$1"; fi; })"),
        QStringLiteral(":"),
        QStringLiteral(R"(setsid -f nohup "$1/bin/orvel" </dev/null >/dev/null 2>&1)"),
        QStringLiteral(R"(rm -rf "$3")"),
    }
        .join(QLatin1Char('\n'));
}

} // namespace orvel
