// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

// A stand-in for orvel-capture that writes a plain picture of the given size
// as the raw file, for desktops that offer no screenshot here (KWin 6 loads
// no screenshot effect without a GPU render node): what comes after the
// capture is still tested there.
inline bool writeStandInCaptureTool(const QString &path, int width, int height)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("#!/bin/sh\nfor last; do :; done\nexec convert -size %1x%2 xc:'#1e64c8' \"png:$last\"\n")
                .arg(width)
                .arg(height)
                .toUtf8());
    f.close();
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
