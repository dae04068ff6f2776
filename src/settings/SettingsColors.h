// SPDX-License-Identifier: MIT
#pragma once

#include "kit/QelPalette.h"

#include <QColor>

namespace orvel::settingsColors {

// The roles the settings window paints with, over the kit's dark palette.
inline QColor label() { return QelPalette::strongText(); }
inline QColor secondaryLabel() { return QelPalette::softText(); }
inline QColor accent() { return QelPalette::accent(); }
inline QColor fieldBackground() { return QelPalette::panel(); }
inline QColor separator() { return QelPalette::hairline(); }
// Errors and warnings: a red that stays readable on the dark background.
inline QColor warning() { return QColor(255, 69, 58); }

} // namespace orvel::settingsColors
