// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <QTest>

// What a program wrote, and its exit status (-1 when it crashed or hung).
struct Read {
    int exitCode = -1;
    QByteArray out;
};

// Runs a reader of a selection to its end. The selection's owner answers from
// this process's event loop, so the loop keeps running while the reader works.
inline Read readToEnd(const QString &program, const QStringList &arguments)
{
    QProcess reader;
    reader.start(program, arguments);
    Read read;
    if (!QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 60000)) {
        reader.kill();
        reader.waitForFinished();
        return read;
    }
    if (reader.exitStatus() == QProcess::NormalExit)
        read.exitCode = reader.exitCode();
    read.out = reader.readAllStandardOutput();
    return read;
}
