// SPDX-License-Identifier: MIT
#include "SettingsWindowController.h"

#include "DelaySpinBox.h"
#include "SettingsColors.h"
#include "ShortcutRecorderView.h"
#include "capture/CaptureStorage.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "kit/QelButtons.h"
#include "kit/QelKit.h"
#include "kit/QelSettingsShell.h"
#include "platform/Platform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QVBoxLayout>

#include <limits>

namespace orvel {

namespace {

// The translators' context of the settings window.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(SettingsWindowController)
};

// Builds the settings window and ties its fields to the stored settings and the registered
// hotkeys. An edit travels from a widget's callback to the store, then for shortcuts through a new
// registration whose failures decide the hint, and finally to onChange_. While a recorder listens
// the hotkeys are cleared, and they are registered again when it stops or the window closes. The
// window and its widgets live as long as the controller, so show() first reloads them from the
// settings. Raw widget pointers are kept for lookup only; the window's widget tree owns the
// widgets.
constexpr int contentWidth = 440;
// Must fit between the margins of the content: 440 less 20 on each side leaves 400.
constexpr int textWidth = 380;
constexpr int titleWidth = 160;
constexpr int footnotePixelSize = 11;

QLabel *titleLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The same width in each row lines the controls up: they start at 160 plus the row spacing of
    // 10, so at 170.
    label->setFixedWidth(titleWidth);
    return label;
}

// A small wrapped line of at most three lines under the controls.
QLabel *footnoteLabel()
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(textWidth);
    QFont font = label->font();
    font.setPixelSize(footnotePixelSize);
    label->setFont(font);
    label->setMaximumHeight(3 * QFontMetrics(font).lineSpacing());
    return label;
}

void setTextColor(QLabel *label, const QColor &color)
{
    // Changes a copy of the label's own palette, so its other color roles stay as they are.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QHBoxLayout *rowLayout(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return layout;
}

// Works for exactly two slots: anything other than interactive maps to interactive. A third slot
// would need another way to look for duplicates in applyShortcut.
HotkeyManager::Slot otherSlot(HotkeyManager::Slot slot)
{
    return slot == HotkeyManager::Slot::interactive ? HotkeyManager::Slot::fullScreen
                                                    : HotkeyManager::Slot::interactive;
}

} // namespace

SettingsWindowController::SettingsWindowController(HotkeyManager &hotkeys, std::function<void()> onChange)
    : hotkeys_(hotkeys)
    , onChange_(std::move(onChange))
    , window_(std::make_unique<QWidget>())
{
    const QString name = kitDisplayName();
    //: The settings window's title; %1 is the app's name, Orvel
    window_->setWindowTitle(Texts::tr("%1 Settings").arg(name));
    // Closing only hides it; the same window comes back at the next opening.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);

    QWidget *content = buildContent();
    // Just the height the content needs: the shell makes room for its own page.
    installSettingsShell(window_.get(), content, QSize(contentWidth, content->sizeHint().height()));
    window_->installEventFilter(this);
    // The keys that close a window on this desktop. A listening recorder takes
    // every key before any shortcut, so there Escape only stops the listening.
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *close = new QShortcut(keys, window_.get());
        connect(close, &QShortcut::activated, window_.get(), &QWidget::close);
    }
}

SettingsWindowController::~SettingsWindowController()
{
    // The window goes first; a recorder losing the focus on the way must not
    // call back into a controller that is being torn down.
    for (auto &[slot, recorder] : recorders_) {
        recorder->onChange = nullptr;
        recorder->onReset = nullptr;
        recorder->onRecordingChanged = nullptr;
    }
    // From here on a close event no longer reaches windowWillClose, which would go through the
    // recorders and register the hotkeys again.
    window_->removeEventFilter(this);
    window_.reset();
}

QWidget *SettingsWindowController::buildContent()
{
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(14);
    stack->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (const Slot slot : HotkeyManager::allSlots)
        stack->addWidget(shortcutRow(slot));

    hintLabel_ = footnoteLabel();
    hintLabel_->setObjectName(QStringLiteral("hint"));
    stack->addWidget(hintLabel_);

    auto *separator = new QFrame;
    separator->setFixedSize(textWidth, 1);
    separator->setStyleSheet(QStringLiteral("QFrame { border: none; background-color: %1; }")
                                 .arg(QelPalette::css(settingsColors::separator())));
    stack->addWidget(separator);

    stack->addWidget(delayRow());

    QLabel *explanation = footnoteLabel();
    explanation->setObjectName(QStringLiteral("explanation"));
    //: Under the paste timeout; %1 is the captures folder, such as ~/Pictures/Orvel
    QString text = Texts::tr("After this delay without a click, the paste is dropped — the capture stays in %1 and on "
                             "the clipboard.")
                       .arg(displayedCapturesFolder());
    // One plain sentence for each thing this desktop does not let Orvel do.
    const Capabilities can = platform().capabilities();
    if (!can.pasteKeystroke)
        text += QLatin1Char('\n')
            + Texts::tr("This desktop does not let Orvel type the paste: the capture waits on the clipboard, Ctrl+V "
                        "pastes it.");
    else if (!can.clickWatch && !can.activationWatch)
        text += QLatin1Char('\n')
            + Texts::tr("This desktop does not tell when you move to another program: Orvel cannot wait for your "
                        "click, Ctrl+V pastes the capture.");
    else if (!can.clickWatch)
        //: "wait for a click" is the tray menu's "Wait for a click (%1 s)"
        text += QLatin1Char('\n')
            + Texts::tr("On this desktop Orvel cannot see clicks in other programs: \"wait for a click\" pastes when "
                        "you switch to another window (a click into it does), and Ctrl+V pastes at any time.");
    explanation->setText(text);
    setTextColor(explanation, settingsColors::secondaryLabel());
    stack->addWidget(explanation);

    refreshHint();
    return content;
}

QWidget *SettingsWindowController::shortcutRow(Slot slot)
{
    auto *row = new QWidget;
    QHBoxLayout *layout = rowLayout(row);
    layout->addWidget(titleLabel(slotTitle(slot)));

    auto *recorder = new ShortcutRecorderView(shortcut(slot));
    recorder->setFixedSize(recorder->sizeHint());
    const QPointer<SettingsWindowController> self(this);
    recorder->onChange = [self, slot](Shortcut proposal) { return self && self->applyShortcut(proposal, slot); };
    recorder->onRecordingChanged = [self](bool recording) {
        if (self)
            self->recordingChanged(recording);
    };
    recorder->onReset = [self, slot] {
        if (self)
            self->resetShortcut(slot);
    };
    recorders_[slot] = recorder;
    layout->addWidget(recorder);

    //: A button: put the shortcut back to its default
    auto *button = new QPushButton(Texts::tr("Default"));
    QelQuiet::apply(button);
    connect(button, &QPushButton::clicked, this, [this, slot] { resetShortcut(slot); });
    defaultButtons_[slot] = button;
    layout->addWidget(button);
    return row;
}

QWidget *SettingsWindowController::delayRow()
{
    auto *row = new QWidget;
    QHBoxLayout *layout = rowLayout(row);
    //: How long Orvel waits for the click before it gives up the paste
    layout->addWidget(titleLabel(Texts::tr("Paste timeout")));

    delayField_ = new DelaySpinBox;
    // The field shows whatever the flow uses (the effective value, which has no
    // upper bound); only an edit is brought back into minimumDelay…maximumDelay.
    delayField_->setRange(minimumDelay, std::numeric_limits<int>::max());
    delayField_->showValue(effectiveWaitSeconds());
    connect(delayField_, &DelaySpinBox::committed, this, &SettingsWindowController::applyDelay);
    layout->addWidget(delayField_);

    //: After the paste timeout's number field
    auto *unit = new QLabel(Texts::tr("seconds"));
    unit->setTextFormat(Qt::PlainText);
    layout->addWidget(unit);
    return row;
}

// Null for a slot that has no row; callers must check, as resetShortcut does.
ShortcutRecorderView *SettingsWindowController::recorder(Slot slot) const
{
    const auto it = recorders_.find(slot);
    return it == recorders_.end() ? nullptr : it->second;
}

QPushButton *SettingsWindowController::defaultButton(Slot slot) const
{
    const auto it = defaultButtons_.find(slot);
    return it == defaultButtons_.end() ? nullptr : it->second;
}

// Also works on a window that is already open: the fields are reloaded, then the window is raised
// and given the focus. Reloading matters because the settings can change while the window is
// hidden.
void SettingsWindowController::show()
{
    for (auto &[slot, recorder] : recorders_)
        recorder->setShortcut(shortcut(slot));
    // Shown, not stored: a stored 0 stays 0 until the user changes the value.
    delayField_->showValue(effectiveWaitSeconds());
    refreshHint();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SettingsWindowController::refreshHint()
{
    if (const std::optional<DesktopKeys> &keys = hotkeys_.desktopKeys(); keys && !keys->silentService.isEmpty()) {
        //: %1 names a service, such as "the desktop portal (xdg-desktop-portal)"; keep the two commands as they are
        hintLabel_->setText(Texts::tr("%1 did not answer, so Orvel could not set its shortcuts. The commands \"orvel "
                                      "capture-interactive\" and \"orvel capture-screen\" still work: bind your keys "
                                      "to them in the desktop's keyboard settings.")
                                .arg(keys->silentService));
        setTextColor(hintLabel_, settingsColors::warning());
        return;
    }
    if (!platform().capabilities().globalShortcuts) {
        //: Keep the two commands as they are
        hintLabel_->setText(Texts::tr("This desktop does not let programs set their own shortcuts: in its keyboard "
                                      "settings, bind your keys to the commands \"orvel capture-interactive\" and "
                                      "\"orvel capture-screen\"."));
        setTextColor(hintLabel_, settingsColors::secondaryLabel());
        return;
    }
    const std::set<Slot> &failed = hotkeys_.failed();
    if (failed.empty()) {
        //: Name the keys as the desktop's keyboard does in your language
        hintLabel_->setText(Texts::tr("Click a field, then type the shortcut. Esc cancels, Backspace restores the "
                                      "default. At least one modifier (Ctrl, Alt or Super) is needed."));
        setTextColor(hintLabel_, settingsColors::secondaryLabel());
        return;
    }
    QStringList titles;
    for (const Slot slot : failed)
        titles << slotTitle(slot);
    //: %1 names the captures whose shortcut is taken, such as "Interactive capture"
    hintLabel_->setText(Texts::tr("⚠️ Inactive shortcut: %1. It is already used by the system or another app.")
                            .arg(titles.join(QStringLiteral(", "))));
    setTextColor(hintLabel_, settingsColors::warning());
}

void SettingsWindowController::applyDelay(int seconds)
{
    // The field itself accepts more than the setting does, so the limit is applied here: a value
    // above maximumDelay is stored as maximumDelay, one below minimumDelay as minimumDelay.
    const int clamped = qBound(minimumDelay, seconds, maximumDelay);
    SettingsStore::standard().setValue(keys::waitSeconds, clamped);
    // Puts the clamped number in the field. showValue does not emit committed, so this does not
    // call applyDelay again.
    delayField_->showValue(clamped);
    if (onChange_)
        onChange_();
}

// Tries the proposal out for real: it is stored, everything is registered, and the failures tell
// whether this slot was refused. For a slot holding A and a refused proposal B, the store goes
// from A to B and back to A, the hotkeys are registered twice, and the result is false.
bool SettingsWindowController::applyShortcut(Shortcut proposal, Slot slot)
{
    // Two slots cannot share a combination. This is settled before anything is stored or
    // registered, so there is nothing to undo and the hint stays as it was.
    if (proposal == shortcut(otherSlot(slot)))
        return false;
    // Read before the store is overwritten; the rollback needs it.
    const Shortcut previous = shortcut(slot);
    setShortcut(proposal, slot);
    hotkeys_.registerAll();
    // Kept as a bool because the rollback registers again, which can change the set of failures.
    // Only this slot counts: a failure of the other one does not refuse the proposal.
    const bool refused = hotkeys_.failed().count(slot) != 0;
    if (refused) {
        setShortcut(previous, slot);
        hotkeys_.registerAll();
    }
    // Needed on both paths, as each has just registered the hotkeys while the recorder may still
    // be listening.
    keepHotkeysOffWhileListening();
    refreshHint();
    // After a rollback the settings are what they were, so onChange_ is not called.
    if (refused)
        return false;
    if (onChange_)
        onChange_();
    return true;
}

// Serves both the Default button and the recorder's own reset. Unlike applyShortcut it does not
// roll back, so onChange_ is called even if the registration fails.
void SettingsWindowController::resetShortcut(Slot slot)
{
    // A default that cannot be registered stays stored; the hint names it.
    setShortcut(defaultShortcut(slot), slot);
    hotkeys_.registerAll();
    keepHotkeysOffWhileListening();
    // The change did not come from a combination typed in the recorder, so the recorder has to be
    // told what to show.
    if (ShortcutRecorderView *view = recorder(slot))
        view->setShortcut(shortcut(slot));
    refreshHint();
    if (onChange_)
        onChange_();
}

void SettingsWindowController::recordingChanged(bool recording)
{
    if (recording) {
        // Pressing a current shortcut in the recorder must not start a capture.
        hotkeys_.clearHotkeys();
        return;
    }
    // Undoes the clearing done when listening began, whether or not a new shortcut was taken. The
    // hint follows, since this registration may have had other results.
    hotkeys_.registerAll();
    refreshHint();
    if (onChange_)
        onChange_();
}

bool SettingsWindowController::anyRecording() const
{
    for (const auto &[slot, recorder] : recorders_)
        if (recorder->isRecording())
            return true;
    return false;
}

// Call it after each registerAll that can run while a recorder is listening; with none listening
// it leaves the hotkeys on.
void SettingsWindowController::keepHotkeysOffWhileListening()
{
    // Registering tells whether a combination is free; a recorder that keeps
    // listening (after a refusal) must still not trigger the hotkeys.
    if (anyRecording())
        hotkeys_.clearHotkeys();
}

void SettingsWindowController::windowWillClose()
{
    // A recorder cannot keep listening in a closed window.
    for (auto &[slot, recorder] : recorders_)
        recorder->cancelRecording();
    // Comes after the recorders have stopped, so that none is still listening when the hotkeys are
    // live again.
    hotkeys_.registerAll();
    refreshHint();
}

// Only watches: the event goes on to the base class, which does not consume it, so the window
// still closes. The filter runs before the window handles the event, so the recorders are stopped
// first.
bool SettingsWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_.get() && event->type() == QEvent::Close)
        windowWillClose();
    return QObject::eventFilter(watched, event);
}

} // namespace orvel
