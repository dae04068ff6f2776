// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// One of Orvel's own files that sit beside the executable: in ../libexec/orvel/
// of a system package (bin/ under /usr), in ../libexec/ of an installed
// bundle, else in the same folder (a build tree), where it is looked for last.
QString installedHelper(const QString &fileName);

} // namespace orvel
