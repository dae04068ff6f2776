// SPDX-License-Identifier: MIT
#pragma once

#include "capture/CaptureResult.h"

#include <QDir>
#include <QUrl>

// A capture as the pipeline hands it over for a 2880×1800 screen: scaled to
// the default longest side, stored under the test's own home.
inline orvel::CaptureResult scaledCapture()
{
    orvel::CaptureResult r;
    r.fileURL = QUrl::fromLocalFile(QDir::home().filePath(QStringLiteral("Pictures/Orvel/orvel-20261214-213045.jpg")));
    r.width = 1800;
    r.height = 1125;
    r.bytes = 250000;
    r.wasResized = true;
    return r;
}
