// SPDX-License-Identifier: MIT
#pragma once

// What the sway tests do to their desktop: commands through swaymsg (the
// user's own tool, not the code under test), and programs started in it.
#include "platform/wayland/wlroots/SwayIpc.h"
#include "platform/wayland/wlroots/SwayTree.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <memory>

namespace swaytest {

inline bool swaymsg(const QString &command)
{
    QProcess p;
    p.start(QStringLiteral("swaymsg"), {command});
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The view of a process in sway's tree (as swaymsg prints it); empty until it is there.
inline QJsonObject viewOf(qint64 pid)
{
    QProcess p;
    p.start(QStringLiteral("swaymsg"), {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!p.waitForFinished(10000))
        return {};
    QList<QJsonObject> pending{QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
    while (!pending.isEmpty()) {
        const QJsonObject node = pending.takeLast();
        if (node.value(QLatin1String("pid")).toInteger() == pid && orvel::SwayTree::isView(node))
            return node;
        for (const char *list : {"nodes", "floating_nodes"})
            for (const QJsonValue &child : node.value(QLatin1String(list)).toArray())
                pending.append(child.toObject());
    }
    return {};
}

inline QRect rectOf(const QJsonObject &view)
{
    const QJsonObject r = view.value(QLatin1String("rect")).toObject();
    return {r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
            r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt()};
}

// A program of the test's, run as a native Wayland client and stopped by PID.
class Program {
public:
    Program(const QString &name, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        process_.setProcessEnvironment(env);
        process_.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(name), args);
        process_.waitForStarted();
    }
    ~Program()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    qint64 pid() const { return process_.processId(); }
    bool said(const QByteArray &what)
    {
        output_ += process_.readAllStandardOutput();
        return output_.contains(what);
    }
    QByteArray output() const { return output_; }

private:
    QProcess process_;
    QByteArray output_;
};

// Floats the next windows sway matches with `criteria` (app_id="...",
// title="...") at a known spot, as a user's for_window rule does: applied as
// the window appears, so the program is never told another size first.
inline bool placeFloating(const QString &criteria, const QRect &where)
{
    return swaymsg(QStringLiteral("for_window [%1] 'floating enable, resize set %2 %3, move position %4 %5'")
                       .arg(criteria)
                       .arg(where.width())
                       .arg(where.height())
                       .arg(where.x())
                       .arg(where.y()));
}

// Waits until sway shows the program's window where it was placed.
inline bool waitPlaced(Program &program, const QRect &where)
{
    return QTest::qWaitFor([&] { return rectOf(viewOf(program.pid())) == where; }, 20000);
}

} // namespace swaytest
