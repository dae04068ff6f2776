// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// The version of a desktop portal interface (org.freedesktop.portal.*), 0
// when the portal or the interface is not there. Asks the bus, briefly.
unsigned portalVersion(const QString &interface);

} // namespace orvel
