// SPDX-License-Identifier: MIT
#include "QelSettingsShell.h"

#include "QelAboutView.h"
#include "QelKit.h"
#include "QelPalette.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace orvel {

namespace {

// The translators' context of the settings window's frame.
struct Texts {
    // Gives Texts a static tr(), so the free function below can translate in the same context as
    // the constructor.
    Q_DECLARE_TR_FUNCTIONS(QelSettingsShell)
};

// A tab of the header: a plain title on a rounded panel while selected.
class TabButton : public QAbstractButton {
public:
    explicit TabButton(const QString &title, QWidget *parent = nullptr)
        : QAbstractButton(parent)
    {
        setText(title);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Reachable with the Tab key, while a mouse click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(QFont::Medium);
        setFont(f);
    }

    // Measures with the font set in the constructor: a title 40 pixels wide and 15 high asks for
    // 60 by 25.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return QSize(metrics.horizontalAdvance(text()) + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding);
    }

protected:
    // QAbstractButton draws nothing of its own, so the panel and the title are both painted here,
    // the panel first so that it lies under the text.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QelPalette::panel());
            p.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        }
        p.setPen(isChecked() ? QelPalette::strongText() : QelPalette::softText());
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 5;
    static constexpr qreal cornerRadius = 7;
};

// Asks for a pixmap of twice the side and lets the label scale it down, so 36 requests 72 and the
// icon stays sharp on high-density screens. The label has no parent until a layout adopts it.
QLabel *iconLabel(int side)
{
    auto *icon = new QLabel;
    icon->setFixedSize(side, side);
    icon->setScaledContents(true);
    icon->setPixmap(kitAppIcon(side * 2));
    return icon;
}

// setFixedSize makes both limits equal; an ordinary widget has a minimum of zero and a very large
// maximum, so it does not match.
bool hasFixedSize(const QWidget *view) { return view->minimumSize() == view->maximumSize(); }

} // namespace

QelSettingsShell::QelSettingsShell(std::vector<QelSettingsPage> pages, QSize size, QWidget *parent)
    : QWidget(parent)
    , pages_(std::move(pages))
{
    //: The settings window's page about the app
    pages_.push_back({Texts::tr("About"), new QelAboutView});
    // No fixed height: a floor above what the pages need would only leave an
    // empty band under the shorter ones.
    QSize area = size.expandedTo(QSize(minimumPageWidth, 0));
    // The about page is already in the list, so it counts too. A requested 400 by 300 has become
    // 460 by 300 here, and a page needing 350 raises the height to 350.
    for (const QelSettingsPage &page : pages_)
        area.setHeight(qMax(area.height(), page.view->minimumSizeHint().height()));

    QelPalette::apply(this);
    setFixedWidth(area.width());

    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("header"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    headerRow->addWidget(iconLabel(36), 0, Qt::AlignVCenter);
    auto *name = new QLabel(kitDisplayName());
    name->setObjectName(QStringLiteral("displayName"));
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = name->font();
    nameFont.setPixelSize(17);
    nameFont.setBold(true);
    name->setFont(nameFont);
    headerRow->addWidget(name, 0, Qt::AlignVCenter);
    headerRow->addStretch(1);

    auto *tabBar = new QHBoxLayout;
    tabBar->setSpacing(4);
    // Buttons are added in page order, so buttons_[i] belongs to pages_[i]; showCurrentPage()
    // indexes both with the same number.
    for (int i = 0; i < int(pages_.size()); ++i) {
        auto *button = new TabButton(pages_[i].title);
        // A click toggles the checkable button before this runs. setTab() then sets every button's
        // state again, which keeps the current tab checked when it is clicked a second time.
        connect(button, &QAbstractButton::clicked, this, [this, i] { setTab(i); });
        tabBar->addWidget(button, 0, Qt::AlignVCenter);
        buttons_.push_back(button);
    }
    headerRow->addLayout(tabBar);
    stack->addWidget(header);

    auto *rule = new QFrame;
    rule->setObjectName(QStringLiteral("rule"));
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("QFrame { border: none; background-color: %1; }")
                            .arg(QelPalette::css(QelPalette::hairline())));
    stack->addWidget(rule);

    pageFrame_ = new QWidget;
    pageFrame_->setObjectName(QStringLiteral("pageArea"));
    pageFrame_->setFixedSize(area);
    // The frame becomes each view's parent and so its owner. Hiding explicitly matters because Qt
    // shows children along with their parent unless they were hidden by a call.
    for (const QelSettingsPage &page : pages_) {
        page.view->setParent(pageFrame_);
        page.view->hide();
    }
    stack->addWidget(pageFrame_);

    // Must come last: it uses the buttons, the frame and the views' new parent.
    showCurrentPage();
}

// Only the lower bound is applied here. With two pages, setTab(7) leaves tab() at 7 while
// currentIndex() gives 1; setTab(-3) stores 0.
void QelSettingsShell::setTab(int tab)
{
    tab_ = qMax(0, tab);
    showCurrentPage();
}

// Not negative, since tab_ is at least 0 and the about page guarantees one page.
int QelSettingsShell::currentIndex() const { return qMin(tab_, pageCount() - 1); }

int QelSettingsShell::pageCount() const { return int(pages_.size()); }

QStringList QelSettingsShell::tabTitles() const
{
    QStringList titles;
    for (const QelSettingsPage &page : pages_)
        titles << page.title;
    return titles;
}

// An index outside the list gives null instead of reading past the end.
QWidget *QelSettingsShell::page(int index) const
{
    return index >= 0 && index < pageCount() ? pages_[index].view : nullptr;
}

QAbstractButton *QelSettingsShell::tabButton(int index) const
{
    return index >= 0 && index < int(buttons_.size()) ? buttons_[index] : nullptr;
}

// The frame is a direct child of the shell, so its geometry needs no mapping; its position is the
// one the layout last gave it.
QRect QelSettingsShell::pageArea() const { return pageFrame_->geometry(); }

void QelSettingsShell::showCurrentPage()
{
    const int current = currentIndex();
    for (int i = 0; i < pageCount(); ++i) {
        QWidget *view = pages_[i].view;
        buttons_[i]->setChecked(i == current);
        if (i != current) {
            view->hide();
            continue;
        }
        // A page of a fixed size sits at the top of the frame, centred across;
        // any other page fills the frame.
        const QRect frame(QPoint(0, 0), pageFrame_->size());
        // A view 400 wide in a frame 460 wide starts at x = 30.
        if (hasFixedSize(view))
            view->setGeometry((frame.width() - view->width()) / 2, 0, view->width(), view->height());
        else
            view->setGeometry(frame);
        view->show();
    }
}

QelSettingsShell *installSettingsShell(QWidget *window, QWidget *content, QSize size)
{
    // Fixing the size first makes hasFixedSize() true for this page, so the shell keeps it at this
    // size, centred across, even when the frame is wider or taller.
    content->setFixedSize(size);
    content->setGeometry(0, 0, size.width(), size.height());
    //: The settings window's page of settings
    auto *shell = new QelSettingsShell({{Texts::tr("Settings"), content}}, size);

    // Titled and closable; neither resizable nor minimisable.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QelPalette::apply(window);
    const QString name = kitDisplayName();
    //: The settings window's title; %1 is the app's name, Orvel
    window->setWindowTitle(Texts::tr("%1 Settings").arg(name));

    // A QMainWindow manages its own layout, so the shell goes in as its central widget; any other
    // window gets a plain layout with no margins.
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        main->setCentralWidget(shell);
    } else {
        // The shell replaces whatever the window held.
        delete window->layout();
        // A widget accepts a new layout only when it has none, hence the deletion before this.
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(shell);
    }
    // Taken once the shell is in place, so the hint covers header, rule and pages. The centring
    // below relies on this final size.
    window->setFixedSize(window->sizeHint());
    if (const QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    return shell;
}

} // namespace orvel
