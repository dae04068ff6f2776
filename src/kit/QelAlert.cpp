// SPDX-License-Identifier: MIT
#include "QelAlert.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace orvel {

namespace {

class DialogPresenter final : public QelAlertPresenter {
public:
    int run(const QelAlert &alert) override
    {
        QMessageBox box;
        box.setWindowTitle(alert.title);
        box.setText(alert.title);
        box.setInformativeText(alert.body);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
        QList<QAbstractButton *> buttons;
        if (alert.buttons.isEmpty())
            buttons << box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        for (const QString &title : alert.buttons)
            buttons << box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
        if (auto *first = qobject_cast<QPushButton *>(buttons.first()))
            box.setDefaultButton(first);
        // Escape and the window's close button mean the second choice ("Later"):
        // never the first, which starts something.
        if (buttons.size() > 1)
            box.setEscapeButton(buttons.at(1));
        // A tray program has no window in front: bring the alert there itself.
        box.show();
        box.raise();
        box.activateWindow();
        box.exec();
        const int index = int(buttons.indexOf(box.clickedButton()));
        return index < 0 ? QelAlertPresenter::noAnswer : 1000 + index;
    }
};

DialogPresenter dialogPresenter;
QelAlertPresenter *current = nullptr;

} // namespace

QelAlertPresenter &alertPresenter() { return current ? *current : dialogPresenter; }
void setAlertPresenter(QelAlertPresenter *presenter) { current = presenter; }
int runAlert(const QelAlert &alert) { return alertPresenter().run(alert); }

} // namespace orvel
