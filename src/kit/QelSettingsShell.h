// SPDX-License-Identifier: MIT
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAbstractButton;

namespace orvel {

// A page of the settings shell: its tab title and its view.
struct QelSettingsPage {
    QString title;
    QWidget *view = nullptr;
};

// The dark settings frame: a header with the program's icon and name and a
// tab bar, a hairline rule, and the selected page below. The program's pages
// come first; the kit's about page is always the last tab.
class QelSettingsShell : public QWidget {
    Q_OBJECT
public:
    // size is the page size the program asks for; the page area is never
    // narrower than minimumPageWidth, and as tall as the tallest page needs
    // (the about page included). The shell takes ownership of the views.
    QelSettingsShell(std::vector<QelSettingsPage> pages, QSize size, QWidget *parent = nullptr);

    static constexpr int minimumPageWidth = 460;

    // The requested selection, and the page actually shown: a selection past
    // the last page shows the last page.
    int tab() const { return tab_; }
    void setTab(int tab);
    int currentIndex() const;

    int pageCount() const;
    QStringList tabTitles() const;
    QWidget *page(int index) const;
    QAbstractButton *tabButton(int index) const;
    // The frame the selected page is shown in, in the shell's coordinates.
    QRect pageArea() const;

private:
    void showCurrentPage();

    std::vector<QelSettingsPage> pages_;
    std::vector<QAbstractButton *> buttons_;
    QWidget *pageFrame_ = nullptr;
    int tab_ = 0;
};

// Makes a window the program's settings window: content becomes the single
// program page, framed at exactly size, inside a shell that gives the window
// its dark look, its title, its fixed size and its place in the middle of the
// screen. Returns the shell, a child of window.
QelSettingsShell *installSettingsShell(QWidget *window, QWidget *content, QSize size);

} // namespace orvel
