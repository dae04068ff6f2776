// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace orvel {

// A modal alert of the kit: a title, an informative text and buttons in the
// order they are added (the first is the default, answered by Return). With no
// button the alert shows a single "OK".
struct QelAlert {
    QString title;
    QString body;
    QStringList buttons;
};

// Shows alerts and says which button answered: 1000 for the first, 1001 for
// the second, 1002 for the third. Escape or closing the window answers with
// the second button; an alert that goes away without any answer gives
// `noAnswer`, which every caller takes as "not now". Tests install one that
// answers by itself.
class QelAlertPresenter {
public:
    static constexpr int noAnswer = 0;

    virtual ~QelAlertPresenter() = default;
    virtual int run(const QelAlert &alert) = 0;
};

// The process-wide presenter: a modal dialog brought to the front by default.
QelAlertPresenter &alertPresenter();
// Replaces it (nullptr restores the default); the caller keeps ownership.
void setAlertPresenter(QelAlertPresenter *presenter);
// Shorthand for alertPresenter().run(alert).
int runAlert(const QelAlert &alert);

} // namespace orvel
