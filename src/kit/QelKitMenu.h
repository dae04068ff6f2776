// SPDX-License-Identifier: MIT
#pragma once

#include "MenuModel.h"

namespace orvel {

// Appends the kit's block to the end of a menu: about, update check, settings
// (only while a settings hook is set) and quit, each group after a separator.
// Called at every rebuild of the menu, so the block follows the hook of the moment.
void appendKitItems(MenuModel &menu);

// The title of the settings entry ("Settings…"), for texts that send the user to it.
QString kitSettingsEntryTitle();

} // namespace orvel
