#pragma once

#include <QFile>
#include <QProcess>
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

// Whether KWin's screenshot interface is there at all (granted or not).
inline bool kwinOffersScreenshots()
{
    QProcess p;
    p.start(QStringLiteral("gdbus"), {QStringLiteral("introspect"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                      QStringLiteral("org.kde.KWin"), QStringLiteral("--object-path"),
                                      QStringLiteral("/org/kde/KWin/ScreenShot2")});
    return p.waitForFinished(10000) && p.exitCode() == 0
        && p.readAllStandardOutput().contains("org.kde.KWin.ScreenShot2");
}
