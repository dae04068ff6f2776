// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What a user does on GNOME, for tests in a headless GNOME session: keys and
// clicks enter mutter through its own remote-desktop interface, as a
// keyboard's and a mouse's would (global shortcuts and dialogs see them), and
// the screen is read through the Screenshot portal, which the session must
// have granted. Made while the session's bus is this process's.
class GnomeUser {
public:
    // Nothing, with the reason in `why`, when mutter offers no input session.
    static std::unique_ptr<GnomeUser> connect(QString &why);
    ~GnomeUser();
    GnomeUser(const GnomeUser &) = delete;
    GnomeUser &operator=(const GnomeUser &) = delete;

    // Presses the evdev codes in order and releases them in reverse.
    bool chord(const std::vector<std::uint32_t> &evdevCodes);
    // Moves the pointer to a point of the screen of this size and clicks the
    // left button.
    bool clickAt(QPoint point, QSize screen);
    // The whole screen as it is now; null when the portal did not give it.
    QImage screen();
    // Clicks the suggested button of the dialog on screen (GNOME's "Add",
    // "Share"), found by its colour, until the dialog is gone; false when
    // none is on screen.
    bool answerDialog();
    // Answers GNOME's remote-desktop dialog, whose "Share" stays disabled
    // until its one switch is on: the switch has the keyboard focus, so Space
    // turns it on (else a click on its row), then Alt+S shares (else a
    // click). False when no such dialog is on screen.
    bool allowRemoteInteraction();

private:
    GnomeUser(QDBusConnection bus, QString session);
    bool notify(const QString &method, const QVariantList &arguments);

    QDBusConnection bus_;
    QString session_;
};

// Where the one suggested button (GNOME's accent blue) of a dialog is on this
// picture of the screen, in the given state.
enum class SuggestedButton { enabled, disabled };
std::optional<QPoint> suggestedButton(const QImage &screen, SuggestedButton state);
