// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvel {

// The address of an application's status document on the status server:
// <origin>/status/<app>.json. The origin is a scheme and a host (and port),
// nothing else. https is required except on this machine's loopback (127/8,
// ::1, localhost), where plain http is allowed for local servers. An origin
// or identifier that cannot form such an address gives nothing, and nothing
// is sent.
std::optional<QUrl> qelStatusUrl(const QString &origin, const QString &app);

// True when the host names this machine's loopback interface.
bool qelIsLoopbackHost(const QString &host);

} // namespace orvel
