// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

namespace orvel {

// ~/Pictures/Orvel (the XDG Pictures folder, else the home folder), created if
// missing; a failure to create it is left for the write to report.
QString capturesFolder();
// The same folder as texts for the user name it, with ~ for the home folder
// ("~/Pictures/Orvel", "~/Images/Orvel"); never creates it.
QString displayedCapturesFolder();
// "orvel-" + local time as yyyyMMdd-HHmmss, whatever the user's region.
QString captureFileName(const QDateTime &when = QDateTime::currentDateTime());

// A new capture file in the folder, created exclusively so that a capture made
// within the same second as another never replaces it: the first of a second
// is "<name>.jpg", later ones "<name>-2.jpg", "<name>-3.jpg"... Returns the
// open descriptor (the caller closes it) and its path, or -1 on failure.
struct CreatedFile {
    int fd = -1;
    QString path;
};
CreatedFile createCaptureFile(const QString &folder, const QString &baseName);

} // namespace orvel
