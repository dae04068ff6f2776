// SPDX-License-Identifier: MIT
#pragma once

#include "X11Connection.h"

namespace orvel {

// Whether a compositing manager runs on the connection's screen: some client
// owns the _NET_WM_CM_S<screen> selection. Only then do windows keep their
// own pixels off screen, so a covered window can be read whole.
bool compositingManagerRuns(const X11Connection &conn);

} // namespace orvel
