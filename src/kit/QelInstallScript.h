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
    // Five lines, joined by line feeds, none after the last: wait for `pid` to
    // end; swap the bundles keeping the old one until the copy has succeeded;
    // (a no-op: downloads carry no quarantine mark here); start the installed
    // bundle's bin/orvel detached; remove the temporary folder.
    static QString text(qint64 pid);
};

} // namespace orvel
