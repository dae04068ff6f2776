// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// The version of a desktop portal interface (org.freedesktop.portal.*), 0
// when the portal or the interface is not there. Asks the bus, briefly;
// `answered` tells whether the portal itself answered, even without the
// interface, as opposed to not starting or not replying in time.
unsigned portalVersion(const QString &interface, bool *answered = nullptr);

// The portal's front end as the user may find it when it does not answer,
// in the user's language.
QString portalServiceName();

} // namespace orvel
