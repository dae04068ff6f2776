// SPDX-License-Identifier: MIT
#pragma once

#include "core/Shortcut.h"
#include "hotkeys/HotkeyManager.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace orvel {

class DelaySpinBox;
class ShortcutRecorderView;

// The settings window: the two global shortcuts and the paste timeout. Every
// change is stored at once, the hotkeys are registered again and onChange is
// told (the delegate rebuilds the status menu). Made once, on the first
// opening, and reused for the rest of the run. Main thread only.
class SettingsWindowController : public QObject {
    Q_OBJECT
public:
    using Slot = HotkeyManager::Slot;

    SettingsWindowController(HotkeyManager &hotkeys, std::function<void()> onChange);
    ~SettingsWindowController() override;

    // Refreshes every control from the settings and brings the window to the front.
    void show();

    QWidget *window() const { return window_.get(); }
    ShortcutRecorderView *recorder(Slot slot) const;
    QPushButton *defaultButton(Slot slot) const;
    QLabel *hintLabel() const { return hintLabel_; }
    DelaySpinBox *delayField() const { return delayField_; }

    // A recorder proposes a shortcut for a slot; true when it took effect.
    bool applyShortcut(Shortcut proposal, Slot slot);
    // Backspace in a recorder or the slot's default button.
    void resetShortcut(Slot slot);
    // A recorder started (true) or stopped (false) listening.
    void recordingChanged(bool recording);
    // The paste timeout as the user set it; stored clamped to 2…60.
    void applyDelay(int seconds);

    static constexpr int minimumDelay = 2;
    // What the user may set here. A larger value stored by other means (the
    // command line) is shown and used as it is, until the user edits it.
    static constexpr int maximumDelay = 60;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildContent();
    QWidget *shortcutRow(Slot slot);
    QWidget *delayRow();
    void refreshHint();
    void windowWillClose();
    bool anyRecording() const;
    void keepHotkeysOffWhileListening();

    HotkeyManager &hotkeys_;
    const std::function<void()> onChange_;
    std::map<Slot, ShortcutRecorderView *> recorders_;
    std::map<Slot, QPushButton *> defaultButtons_;
    QLabel *hintLabel_ = nullptr;
    DelaySpinBox *delayField_ = nullptr;
    std::unique_ptr<QWidget> window_;
};

} // namespace orvel
