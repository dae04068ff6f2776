// SPDX-License-Identifier: MIT
#include "QelStatusUrl.h"

#include <QHostAddress>

namespace orvel {

namespace {

// The identifier becomes one path segment: keep it to plain characters so it
// can neither climb out of /status/ nor carry a query.
bool isPlainIdentifier(const QString &app)
{
    if (app.isEmpty() || app.size() > 64 || app.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : app) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('-')
            || c == QLatin1Char('_');
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

bool qelIsLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    // QUrl gives IPv6 hosts without their brackets.
    return address.setAddress(host) && address.isLoopback();
}

std::optional<QUrl> qelStatusUrl(const QString &origin, const QString &app)
{
    if (!isPlainIdentifier(app))
        return std::nullopt;
    const QUrl base(origin.trimmed(), QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty() || base.hasQuery() || base.hasFragment())
        return std::nullopt;
    if (!base.path().isEmpty() && base.path() != QLatin1String("/"))
        return std::nullopt;
    const QString scheme = base.scheme();
    const bool secure = scheme == QLatin1String("https");
    // Plain http would let anyone on the way hand out a forged status document;
    // it is only for a server on this very machine.
    if (!secure && !(scheme == QLatin1String("http") && qelIsLoopbackHost(base.host())))
        return std::nullopt;
    QUrl url = base;
    url.setPath(QStringLiteral("/status/") + app + QStringLiteral(".json"));
    return url;
}

} // namespace orvel
