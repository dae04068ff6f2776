// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xproto.h>

// The window that owns an X selection (CLIPBOARD, CLIPBOARD_MANAGER...) on
// the display of DISPLAY, XCB_NONE when nobody does or the display cannot
// be reached: what a test waits on where a program takes or hands over a
// selection.
xcb_window_t selectionOwner(const char *selection);
