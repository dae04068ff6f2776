// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace orvel {

// The name to show the user for a program the desktop knows by these names
// (an X window's instance and class, or a Wayland application id): the
// class, as the program wrote it, or an application id's last part. Empty
// when there is none.
QString programName(const QStringList &names);

} // namespace orvel
