// SPDX-License-Identifier: MIT
#pragma once

#include "OrvelRun.h"
#include "WaylandSession.h"

#include <QDir>
#include <QImage>
#include <QProcess>

// The screen of a headless KWin or sway as the desktop itself shows it,
// Orvel's own surfaces included: grim on sway, KWin's screenshot interface
// (through Orvel's capture tool, which the session must trust) on KWin.
// Null where the desktop gives no picture here (KWin 6 without a GPU).
inline QImage desktopPicture(WaylandSession::Desktop desktop, const QString &file)
{
    QProcess p;
    if (desktop == WaylandSession::Desktop::sway)
        p.start(QStringLiteral("grim"), {file});
    else
        p.start(OrvelRun::bin(QStringLiteral("orvel-capture")), {QStringLiteral("-x"), file});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return QImage(file).convertToFormat(QImage::Format_RGB32);
}

// Keeps the picture for a person to look at, when ORVEL_TEST_SCREENSHOTS
// names a folder.
inline void keepForALook(const QImage &picture, const QString &name)
{
    const QString dir = qEnvironmentVariable("ORVEL_TEST_SCREENSHOTS");
    if (!dir.isEmpty() && !picture.isNull())
        picture.save(QDir(dir).filePath(name));
}
