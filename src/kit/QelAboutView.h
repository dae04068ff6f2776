// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

namespace orvel {

// The kit's about page: icon, name, version, the maker's notice, the update and
// terms buttons and the web site, stacked at the top of whatever room it is given.
class QelAboutView : public QWidget {
    Q_OBJECT
public:
    explicit QelAboutView(QWidget *parent = nullptr);

    // The terms button: opens the program's "Legal" resource with the desktop's
    // opener; nothing when the resource is missing.
    static void openLegal();
};

// Shows the About window, made on first use and reused afterwards, in front.
void showAboutPanel();
// That window once made, else nullptr.
QWidget *aboutPanel();

} // namespace orvel
