// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace orvel {

// Unpacks an update archive (zip) without trusting its entry names: nothing
// may be written outside the destination folder, neither through a name
// (absolute, "..") nor through a link.
class QelArchive {
public:
    // Unpacks the zip at `zipPath` into the existing, empty folder
    // `destination`. Refused (Err::unpackFailed): an unreadable or non-zip
    // file, an entry with an absolute path or a ".." component, an entry
    // written through a link, a symbolic link whose target resolves outside
    // `destination`, and entries other than files, folders and links.
    // Permissions keep their rwx bits (never set-id bits); owners are not
    // restored.
    static void extractZip(const QString &zipPath, const QString &destination);

    // The first symbolic link under `root` (not followed while walking) whose
    // target, resolved through the links around it, leaves `root`; empty when
    // there is none. Paths are given relative to `root`.
    static QString firstEscapingLink(const QString &root);
};

} // namespace orvel
