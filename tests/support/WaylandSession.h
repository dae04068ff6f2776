// SPDX-License-Identifier: MIT
#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private headless Wayland desktop for one test binary, started by the
// scripts beside this file and stopped by PID when the object goes. While it
// lives this process's environment points at it (WAYLAND_DISPLAY, the session
// bus, the runtime folder, and DISPLAY for the desktop's Xwayland; GNOME has
// a system bus of its own), so programs the test starts land in it.
class WaylandSession {
public:
    enum class Desktop { kwin, sway, gnome };
    struct Options {
        Desktop desktop = Desktop::kwin;
        int width = 1280;
        int height = 720;
        // KWin: executables granted the screenshot and fake-input interfaces.
        QStringList trustedExecutables;
        // GNOME: the Screenshot portal answers without asking, as after a
        // user's first yes.
        bool grantScreenshot = false;
        // sway: more lines of its config (a user's bindsym). sway runs as
        // the user orvel-test when the test runs as root.
        QStringList swayConfig;
        // Desktop entries in the session's home, as an installed program
        // has them (file name, contents): portals know programs by them.
        QMap<QString, QString> desktopEntries;
    };
    explicit WaylandSession(const Options &options);
    ~WaylandSession();
    WaylandSession(const WaylandSession &) = delete;
    WaylandSession &operator=(const WaylandSession &) = delete;

    bool ok() const { return ok_; }
    QString error() const { return error_; }
    // The session's folder (home, runtime folder, logs).
    QString dir() const { return dir_.path(); }
    QString home() const { return dir_.path() + QStringLiteral("/home"); }
    // The variables the session set, as NAME=value.
    const QProcessEnvironment &variables() const { return variables_; }
    // KWin: whether it is KWin 6 (Plasma 6) or later.
    bool plasma6() const { return variables_.value(QStringLiteral("KDE_SESSION_VERSION")).toInt() >= 6; }
    // KWin: whether its screenshot interface is there at all (granted or
    // not); KWin 6 loads no screenshot effect without a GPU render node.
    bool kwinOffersScreenshots() const;

private:
    QString script() const;
    bool writeDesktopEntries();

    Options options_;
    QTemporaryDir dir_;
    QProcessEnvironment variables_;
    QProcessEnvironment previous_;
    QString error_;
    bool ok_ = false;
};
