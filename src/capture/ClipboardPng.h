// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace orvel {

// The picture of a stored JPEG as PNG, for readers of the clipboard that take
// images only in that form. The pixels are the JPEG's own, decoded, so what
// such a reader gets is what was stored. Made for a reader who is waiting:
// fast compression over small files. Empty when the JPEG cannot be decoded.
QByteArray pngFromJpeg(const QByteArray &jpeg);

} // namespace orvel
