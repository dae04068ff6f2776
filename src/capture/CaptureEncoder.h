// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureResult.h"

#include <QString>

namespace orvel {

// Decodes the raw PNG, shrinks it to the longest side of the settings when it
// is larger (in the same pass as the decode), encodes a JPEG at the quality of
// the settings and stores it in the captures folder. Throws CaptureError
// (decodeFailed, encodeFailed).
CaptureResult encodeCapture(const QString &rawPngPath);

// The same with explicit settings and folder, for callers that already read them.
struct EncodeSettings {
    int maxSide;      // effective longest side
    double quality;   // 0...1; values outside are clamped by the codec
    QString folder;
};
CaptureResult encodeCapture(const QString &rawPngPath, const EncodeSettings &settings);

// The codec's 1...100 scale for a quality of 0...1.
int jpegQualityPercent(double quality);

} // namespace orvel
