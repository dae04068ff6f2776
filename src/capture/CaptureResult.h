// SPDX-License-Identifier: MIT
#pragma once

#include "core/Localization.h"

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
    return QStringLiteral("%1×%2 · %3").arg(r.width).arg(r.height).arg(r.bytes / 1024)
        + localized(QStringLiteral(" Ko"), QStringLiteral(" KB"));
}

} // namespace orvel
