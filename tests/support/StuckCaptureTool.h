// SPDX-License-Identifier: MIT
#pragma once

#include <QFile>
#include <QString>

// A stand-in for orvel-capture that writes the raw file as the real tool
// would, records its pid in $ORVEL_TEST_PID, then hangs: a capture caught
// with its raw file on disk, for tests of what a stop leaves behind.
inline bool writeStuckCaptureTool(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("#!/bin/sh\nfor last; do :; done\nhead -c 100000 /dev/zero > \"$last\"\n"
            "echo $$ > \"$ORVEL_TEST_PID\"\nexec sleep 60\n");
    f.close();
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
