// SPDX-License-Identifier: MIT
#include "DelaySpinBox.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

namespace orvel {

namespace {

// Enough for any sensible timeout, short enough never to overflow an int.
constexpr int maxDigits = 4;

bool allDigits(const QString &text)
{
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

DelaySpinBox::DelaySpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    setKeyboardTracking(false);
    setWrapping(false);
    setSingleStep(1);
    setAlignment(Qt::AlignRight);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { edited_ = true; });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] {
        // Leaving the field untouched changes nothing.
        if (!edited_)
            return;
        edited_ = false;
        emit committed(value());
    });
}

void DelaySpinBox::showValue(int value)
{
    edited_ = false;
    setValue(value);
}

void DelaySpinBox::stepBy(int steps)
{
    QSpinBox::stepBy(steps);
    edited_ = false;
    emit committed(value());
}

QValidator::State DelaySpinBox::validate(QString &input, int &) const
{
    return input.size() <= maxDigits && allDigits(input) ? QValidator::Acceptable : QValidator::Invalid;
}

QSize DelaySpinBox::sizeHint() const
{
    ensurePolished();
    const int width = fontMetrics().horizontalAdvance(QString(maxDigits, QLatin1Char('9'))) + 2; // room for the cursor
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(width, lineEdit()->sizeHint().height()), this);
}

QSize DelaySpinBox::minimumSizeHint() const { return sizeHint(); }

int DelaySpinBox::valueFromText(const QString &text) const
{
    // An empty text reads as 0, so as the minimum.
    return qBound(minimum(), text.toInt(), maximum());
}

} // namespace orvel
