// SPDX-License-Identifier: MIT
#pragma once

namespace orvel {

// What the desktop lets Orvel do, asked once: the menu, the settings window
// and the first-run message offer only what works, and say plainly what is
// missing.
struct Capabilities {
    // The on-screen windows and their frames, for picking a window by hovering.
    bool windowList = true;
    // A real watch of the user's clicks in other programs. Without it the
    // next activation of another window stands in for the click...
    bool clickWatch = true;
    // ...where the desktop tells even that; without either, nothing tells
    // when the user has moved on, so no paste waits for it.
    bool activationWatch = true;
    // System-wide shortcuts Orvel can register itself. Without them the
    // desktop's own keyboard settings bind `orvel capture-interactive` and
    // `orvel capture-screen`.
    bool globalShortcuts = true;
    // Typing the paste keystroke into another program.
    bool pasteKeystroke = true;
    // Keeping the countdown above other windows and where Orvel puts it.
    bool countdownOnTop = true;
    // Placing Orvel's own windows at given coordinates; without it a window
    // covering a screen asks the desktop for full screen on that output.
    bool placesWindows = true;
    // Whether what lies under a translucent window shows through it; without
    // it the overlay paints a picture of the screen taken before it appeared.
    bool liveBehindWindows = true;
    // Whether the desktop blends translucent windows with what lies under
    // them, so a window may cast a soft shadow; where nothing does, a
    // translucent pixel shows as its colour alone. Asked again at each use:
    // a compositing manager may start or stop while Orvel runs.
    bool translucentWindows = true;
    // Holding every pointer and key event while the overlay is open, whatever
    // has the focus (a launcher may still hold the keyboard). Where the
    // desktop keeps grabs to its own menus, the focused full-screen overlay
    // is given the events anyway, and asking only draws a warning.
    bool grabsInput = true;
    // A tray that starts after Orvel still gets its icon. Where a tray is
    // found only at start, Orvel shows no icon when none answered then.
    bool trayAppearsLater = true;
    friend bool operator==(const Capabilities &, const Capabilities &) = default;
};

} // namespace orvel
