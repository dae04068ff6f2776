// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// The shell script that finishes an update once the program has quit. It takes
// its paths as positional arguments, never in its text, so that no folder name
// can change what it does: $1 the installed bundle, $2 the new bundle, $3 the
// temporary folder. Run as: /bin/sh -c <script> sh <installed> <new>
// <temporary>.
class QelInstallScript {
public:
    static constexpr int defaultWaitSeconds = 60;

    // Five lines, joined by line feeds, none after the last:
    // 1. wait for `pid` to end, at most `waitSeconds`; a pid below 2 (which
    //    `kill -0` takes for a whole process group) or a program still running
    //    after the wait ends the script with the bundle untouched;
    // 2. copy the new bundle into the sibling "$1.new", then swap by renames:
    //    "$1" → "$1.old", "$1.new" → "$1", and remove "$1.old". Killed at any
    //    point before the renames, "$1" is still the old bundle, whole; the
    //    leftovers are removed at the next start (qelRecoverInterruptedInstall);
    // 3. (a no-op: downloads carry no quarantine mark here);
    // 4. start the installed bundle's bin/orvel detached;
    // 5. remove the temporary folder.
    static QString text(qint64 pid, int waitSeconds = defaultWaitSeconds);
};

} // namespace orvel
