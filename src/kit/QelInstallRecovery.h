// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// The install script copies a new bundle into "<bundle>.new" and swaps it in
// with renames, keeping the old one as "<bundle>.old" until the swap is done.
// A script killed on the way (logout, power loss) leaves either of them
// behind, whole or half-written, while "<bundle>" itself is always a whole
// bundle, the old or the new one. Removes those leftovers beside
// `bundlePath`; links are removed, never followed.
void qelRecoverInterruptedInstall(const QString &bundlePath);

// The same beside the running program's own bundle, found from
// /proc/self/exe (<bundle>/bin/<executable>, with Info.json beside bin/).
// Needs no application object: call it first thing at start.
void qelRecoverInterruptedInstall();

} // namespace orvel
