// SPDX-License-Identifier: MIT
#pragma once

#include <QSpinBox>

namespace orvel {

// The paste timeout as a field with a stepper. Any number may be typed, even
// one outside the range, and is taken clamped once the text is committed
// (Return or leaving the field) rather than at every keystroke, so that typing
// 15 does not pass through 2.
class DelaySpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit DelaySpinBox(QWidget *parent = nullptr);

    // Shows a value without reporting it as the user's.
    void showValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;
    // As wide as a typed timeout can be, however large the range: a value set
    // from the command line may be far above what the field accepts as typed.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user stepped or committed typed text; value is already clamped.
    void committed(int value);

protected:
    int valueFromText(const QString &text) const override;

private:
    bool edited_ = false;
};

} // namespace orvel
