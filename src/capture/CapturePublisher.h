// SPDX-License-Identifier: MIT
#pragma once

#include "CaptureResult.h"

namespace orvel {

// Puts a stored capture on the clipboard in the form the pasteMode setting
// names at the moment of the call: the file itself, its JPEG bytes, or its
// path as text. Whatever the clipboard held before is gone afterwards, even
// when nothing could be written. Main thread only.
void publishCapture(const CaptureResult &result);

} // namespace orvel
