// SPDX-License-Identifier: MIT
#include "ShortcutRecorderView.h"

#include "QtKeyMap.h"
#include "SettingsColors.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace orvel {

namespace {

// The translators' context of the shortcut field.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ShortcutRecorderView)
};

namespace vk {
constexpr std::uint32_t deleteBackward = 51;
constexpr std::uint32_t escape = 53;
constexpr std::uint32_t deleteForward = 117;
} // namespace vk

constexpr int viewWidth = 150;
constexpr int viewHeight = 24;
constexpr qreal cornerRadius = 6;
constexpr qreal listeningFillAlpha = 0.12;
constexpr int fontPixelSize = 13;

// Shift alone does not make a global shortcut.
constexpr std::uint32_t requiredModifiers = carbon::command | carbon::option | carbon::control;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

ShortcutRecorderView::ShortcutRecorderView(Shortcut shortcut, QWidget *parent)
    : QWidget(parent)
    , shortcut_(shortcut)
{
    // A click focuses it (and starts listening); tabbing past it does not.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ShortcutRecorderView::setShortcut(Shortcut shortcut)
{
    shortcut_ = shortcut;
    update();
}

QSize ShortcutRecorderView::sizeHint() const { return {viewWidth, viewHeight}; }
QSize ShortcutRecorderView::minimumSizeHint() const { return {viewWidth, viewHeight}; }

void ShortcutRecorderView::startRecording()
{
    // A recorder that listened before loses the focus here and stops first.
    setFocus(Qt::MouseFocusReason);
    errorMessage_.reset();
    recording_ = true;
    update();
    if (onRecordingChanged)
        onRecordingChanged(true);
    liveModifiers_ = 0;
}

void ShortcutRecorderView::stopRecording()
{
    recording_ = false;
    update();
    if (onRecordingChanged)
        onRecordingChanged(false);
}

void ShortcutRecorderView::leaveFocus()
{
    liveModifiers_ = 0;
    // Not listening any more, so the focus-out below does not stop it twice.
    clearFocus();
}

void ShortcutRecorderView::cancelRecording()
{
    if (!recording_)
        return;
    stopRecording();
    leaveFocus();
}

bool ShortcutRecorderView::event(QEvent *event)
{
    if (recording_) {
        // While listening every key is a candidate: no window or application
        // shortcut may take it, and Tab does not move the focus.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            keyPressEvent(static_cast<QKeyEvent *>(event));
            return true;
        }
    }
    return QWidget::event(event);
}

void ShortcutRecorderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    startRecording();
}

void ShortcutRecorderView::keyPressEvent(QKeyEvent *event)
{
    if (!recording_) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isModifierKey(event->key()))
        trackModifiers(*event, true);
    else
        handleRecordingKey(*event);
}

void ShortcutRecorderView::keyReleaseEvent(QKeyEvent *event)
{
    if (!recording_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (isModifierKey(event->key()))
        trackModifiers(*event, false);
}

void ShortcutRecorderView::trackModifiers(const QKeyEvent &event, bool pressed)
{
    // X reports the modifier state from before the event. Qt folds the key's
    // own bit in for Shift, Control, Alt and Meta but not for the Super keys
    // (command), so it is set on the press and cleared on the release here.
    Qt::KeyboardModifiers held = event.modifiers();
    held.setFlag(modifierOfKey(event.key()), pressed);
    liveModifiers_ = cocoaFlags(held);
    update();
}

void ShortcutRecorderView::handleRecordingKey(const QKeyEvent &event)
{
    const std::optional<std::uint32_t> keyCode = virtualKeyOf(event);
    if (keyCode == vk::deleteBackward || keyCode == vk::deleteForward) {
        stopRecording();
        leaveFocus();
        if (onReset)
            onReset();
        return;
    }
    if (keyCode == vk::escape) {
        stopRecording();
        leaveFocus();
        return;
    }

    const std::uint32_t modifiers = carbonModifiers(cocoaFlags(event.modifiers()));
    if (!(modifiers & requiredModifiers)) {
        //: Shown in the shortcut field (about 140 pixels wide) when no modifier is held
        showError(Texts::tr("Add Ctrl, Alt or Super"));
        return;
    }
    // A key with no place on the reference keyboard cannot be stored.
    if (keyCode) {
        const Shortcut proposal{*keyCode, modifiers};
        if (onChange && onChange(proposal)) {
            shortcut_ = proposal;
            update();
            stopRecording();
            leaveFocus();
            return;
        }
    }
    //: Shown in the shortcut field (about 140 pixels wide) when the combination is taken
    showError(Texts::tr("Shortcut unavailable"));
}

void ShortcutRecorderView::focusOutEvent(QFocusEvent *event)
{
    if (recording_) {
        recording_ = false;
        update();
        if (onRecordingChanged)
            onRecordingChanged(false);
        liveModifiers_ = 0;
    }
    QWidget::focusOutEvent(event);
}

void ShortcutRecorderView::showError(const QString &message)
{
    errorMessage_ = message;
    update();
    // Each error clears whatever is shown when its own time is up.
    platform().scheduler().after(errorDisplaySeconds, [view = QPointer<ShortcutRecorderView>(this)] {
        if (!view)
            return;
        view->errorMessage_.reset();
        view->update();
    });
}

ShortcutRecorderView::Look ShortcutRecorderView::look() const
{
    Look look;
    look.font = font();
    look.font.setPixelSize(fontPixelSize);
    look.font.setWeight(recording_ ? QFont::Normal : QFont::Medium);

    const std::uint32_t held = carbonModifiers(liveModifiers_);
    if (errorMessage_) {
        look.text = *errorMessage_;
        look.color = settingsColors::warning();
    } else if (recording_ && held != 0) {
        look.text = modifierGlyphs(held) + QChar(u'…');
        look.color = settingsColors::secondaryLabel();
    } else if (recording_) {
        //: Shown in the shortcut field (about 140 pixels wide) while it records
        look.text = Texts::tr("Type a shortcut…");
        look.color = settingsColors::secondaryLabel();
    } else {
        look.text = displayString(shortcut_);
        look.color = settingsColors::label();
    }
    return look;
}

void ShortcutRecorderView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor accent = settingsColors::accent();
    painter.setBrush(recording_ ? withAlpha(accent, listeningFillAlpha) : settingsColors::fieldBackground());
    painter.setPen(recording_ ? QPen(accent, 2) : QPen(settingsColors::separator(), 1));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);

    // Centred on its measured size, never clipped or elided.
    const Look shown = look();
    painter.setFont(shown.font);
    painter.setPen(shown.color);
    const QFontMetricsF metrics(shown.font);
    const QSizeF size(metrics.horizontalAdvance(shown.text), metrics.height());
    const QRectF textRect(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextDontClip, shown.text);
}

} // namespace orvel
