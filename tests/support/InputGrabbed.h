// SPDX-License-Identifier: MIT
#pragma once

// Whether another X client holds both the pointer and the keyboard grab: the
// moment an overlay or a menu is ready for the clicks and keys a test sends.
// Asks by trying to grab both from a connection of its own; a grab it gets is
// let go at once, so a client still trying to grab (the overlay retries) gets
// it on its next try.
bool inputGrabbed();
