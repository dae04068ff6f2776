// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

namespace orvel {

// One stored capture.
struct CaptureResult {
    QUrl fileURL;
    int width = 0;       // of the encoded picture, after any scaling
    int height = 0;
    qint64 bytes = 0;    // size of the stored file; 0 when it cannot be read
    bool wasResized = false;
};

// "1800×1125 · 244 KB" ("… 244 Ko" in French): the size in pixels and in
// kibibytes (rounded down).
inline QString captureSummary(const CaptureResult &r)
{
    //: A capture's size: %1×%2 pixels, %3 kibibytes (KB as desktops write file sizes)
    return QCoreApplication::translate("CaptureResult", "%1×%2 · %3 KB").arg(r.width).arg(r.height).arg(r.bytes / 1024);
}

} // namespace orvel
