// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

// The whole screen of a headless GNOME session as GNOME's own screenshot tool
// reads it, from GNOME Shell itself: unlike the Screenshot portal it asks no
// permission, so a test sees the portal's question while it is on screen.
// The shell writes it into `folder`, which must be one it sees (it runs with
// a /tmp of its own): the session's. Null, with the reason in `why`, when
// the shell gave none. Made while the session's bus is this process's.
QImage gnomeShellScreen(const QString &folder, QString &why);

// How many pixels of two pictures of the same size differ by more than
// `tolerance` in some channel (a JPEG's own noise stays within 40).
int differingPixels(const QImage &a, const QImage &b, int tolerance = 40);
