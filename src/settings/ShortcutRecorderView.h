// SPDX-License-Identifier: MIT
#pragma once

#include "core/ModifierFlags.h"
#include "core/Shortcut.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;

namespace orvel {

// A small rounded field showing one shortcut. A click makes it listen; the
// next key pressed with Ctrl, Alt or Super is proposed to the owner, which adopts it
// or refuses it. Escape stops listening, Backspace or Delete asks for the
// default. It never decides itself whether a combination can be used.
class ShortcutRecorderView : public QWidget {
    Q_OBJECT
public:
    explicit ShortcutRecorderView(Shortcut shortcut, QWidget *parent = nullptr);

    // Asks the owner to adopt a proposal; true when it took effect.
    std::function<bool(Shortcut)> onChange;
    // Asks the owner to restore the slot's default.
    std::function<void()> onReset;
    // Listening started (true) or stopped (false).
    std::function<void(bool)> onRecordingChanged;

    Shortcut shortcut() const { return shortcut_; }
    // Shown while not listening; redraws.
    void setShortcut(Shortcut shortcut);

    bool isRecording() const { return recording_; }
    CocoaFlags liveModifiers() const { return liveModifiers_; }
    const std::optional<QString> &errorMessage() const { return errorMessage_; }

    // What a click does: takes the focus and listens.
    void startRecording();
    // What Escape does: stops listening and gives the focus up, keeping the shortcut.
    void cancelRecording();

    // What the field shows right now.
    struct Look {
        QString text;
        QColor color;
        QFont font;
    };
    Look look() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr double errorDisplaySeconds = 1.4;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void stopRecording();
    void leaveFocus();
    void handleRecordingKey(const QKeyEvent &event);
    void trackModifiers(const QKeyEvent &event, bool pressed);
    void showError(const QString &message);

    Shortcut shortcut_;
    bool recording_ = false;
    CocoaFlags liveModifiers_ = 0;
    std::optional<QString> errorMessage_;
};

} // namespace orvel
