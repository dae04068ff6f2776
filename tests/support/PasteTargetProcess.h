// SPDX-License-Identifier: MIT
#pragma once

#include <QDir>
#include <QProcess>
#include <QTest>

#include <cstdint>

// The other program of end-to-end tests: orvel-paste-target, one window
// holding a text field, placed where the test says. It reports clicks, Escape,
// keyboard focus and text changes on stdout, which said() collects.

class PasteTargetProcess {
public:
    ~PasteTargetProcess()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }

    // Starts it and waits until its window is up. `platform` picks Qt's
    // platform plugin for it (QT_QPA_PLATFORM: "wayland" for a native
    // Wayland window, "xcb" for an Xwayland one); none keeps the inherited one.
    // Full screen, the field covers the screen (give its size).
    bool start(int x, int y, int width, int height, const QString &platform = {}, bool fullScreen = false)
    {
        if (!platform.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
            process_.setProcessEnvironment(env);
        }
        process_.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel-paste-target")),
                       QStringList{QString::number(x), QString::number(y), QString::number(width), QString::number(height)}
                           + (fullScreen ? QStringList{QStringLiteral("fullscreen")} : QStringList{}));
        if (!process_.waitForStarted() || !QTest::qWaitFor([this] { return said("ready 0x"); }, 20000))
            return false;
        const int at = output_.indexOf("ready 0x") + 6;
        windowHex_ = QString::fromLatin1(output_.mid(at, output_.indexOf('\n', at) - at));
        return true;
    }

    qint64 pid() const { return process_.processId(); }

    // Its top-level window, as X knows it ("0x…" for xdotool).
    QString windowHex() const { return windowHex_; }
    std::uint32_t window() const { return windowHex_.toUInt(nullptr, 16); }

    // All it has said so far.
    QByteArray output()
    {
        output_ += process_.readAllStandardOutput();
        return output_;
    }

    // Whether it has said this so far.
    bool said(const QByteArray &what)
    {
        output_ += process_.readAllStandardOutput();
        return output_.contains(what);
    }

private:
    QProcess process_;
    QByteArray output_;
    QString windowHex_;
};
