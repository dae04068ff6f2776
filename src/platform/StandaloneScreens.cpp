// SPDX-License-Identifier: MIT
#include "StandaloneScreens.h"

#include "PlatformKind.h"
#include "platform/x11/X11ScreenSource.h"

namespace orvel {

// Gives null unless the kind is x11, else one function-local source, built on the first such call
// and shared by later ones.
ScreenSource *standaloneScreens()
{
    if (platformKind() != PlatformKind::x11)
        return nullptr;
    static X11ScreenSource source;
    return &source;
}

} // namespace orvel
