// SPDX-License-Identifier: MIT
#include "QelAboutView.h"

#include "QelButtons.h"
#include "QelKit.h"
#include "QelMenuTarget.h"
#include "QelPalette.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace orvel {

namespace {

// The translators' context of the About view.
struct Texts {
    // Gives makeAboutPanel(), a free function, the same translation context as the texts of the
    // page itself.
    Q_DECLARE_TR_FUNCTIONS(QelAboutView)
};

// The label comes back without a parent; the layout it is added to hands it to the view, which
// then deletes it. Plain text keeps any markup in a name or notice from being interpreted.
QLabel *textLabel(const QString &name, const QString &text, int pixelSize, QFont::Weight weight, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QPushButton *quietButton(const QString &name, const QString &title)
{
    auto *button = new QPushButton(title);
    button->setObjectName(name);
    QelQuiet::apply(button);
    return button;
}

} // namespace

QelAboutView::QelAboutView(QWidget *parent)
    : QWidget(parent)
{
    const QString name = kitDisplayName();

    auto *stack = new QVBoxLayout(this);
    stack->setSpacing(12);
    stack->setContentsMargins(0, 28, 0, 0);

    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("icon"));
    icon->setFixedSize(84, 84);
    icon->setScaledContents(true);
    // Asks for 168 pixels, twice the label's side, so that a display with a scale of 2 has the
    // detail; setScaledContents() fits the pixmap into the 84 by 84 label.
    icon->setPixmap(kitAppIcon(84 * 2));
    stack->addWidget(icon, 0, Qt::AlignHCenter);

    stack->addWidget(textLabel(QStringLiteral("displayName"), name, 22, QFont::Bold, QelPalette::strongText()), 0,
                     Qt::AlignHCenter);
    stack->addWidget(textLabel(QStringLiteral("version"), QStringLiteral("Version ") + kitVersionText(), 12,
                               QFont::Normal, QelPalette::softText()),
                     0, Qt::AlignHCenter);
    stack->addWidget(textLabel(QStringLiteral("notice"), kitNotice(), 12, QFont::Normal, QelPalette::softText()), 0,
                     Qt::AlignHCenter);

    // The row sits in a widget of its own so that both buttons are centred together at their
    // natural width.
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 6, 0, 0);
    row->setSpacing(10);
    QPushButton *updates = quietButton(QStringLiteral("updatesButton"),
        Texts::tr("Check for Updates…"));
    connect(updates, &QPushButton::clicked, this, [] { QelMenuTarget::shared().updates(); });
    QPushButton *terms = quietButton(QStringLiteral("termsButton"),
        //: A button that opens the licence and the list of components
        Texts::tr("Terms and components"));
    connect(terms, &QPushButton::clicked, this, [] { openLegal(); });
    row->addWidget(updates);
    row->addWidget(terms);
    stack->addWidget(buttons, 0, Qt::AlignHCenter);

    const QUrl site = kitWebSite();
    auto *link = textLabel(QStringLiteral("link"), QString(), 12, QFont::Normal, QelPalette::accent());
    // textLabel() set plain text, which would show the anchor as source. The colour is repeated in
    // the style because a rich text link does not take the WindowText colour.
    link->setTextFormat(Qt::RichText);
    // One arg() call with three strings fills the markers in a single pass. Chained calls could
    // mistake a percent escape in the address, such as "%20", for a marker.
    link->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
                      .arg(site.toString().toHtmlEscaped(), QelPalette::accent().name(), kitWebSiteHost().toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // If QLabel opened links itself it would not emit linkActivated, and the click would bypass
    // kitServices().
    link->setOpenExternalLinks(false);
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QLabel::linkActivated, this, [](const QString &address) { kitServices().openUrl(QUrl(address)); });
    stack->addWidget(link, 0, Qt::AlignHCenter);

    stack->addStretch(1);
}

void QelAboutView::openLegal()
{
    // The path needs fromLocalFile() to become a file: address; a QUrl built from the bare path
    // would have no scheme.
    if (const std::optional<QString> file = kitServices().resource(QStringLiteral("Legal")))
        kitServices().openUrl(QUrl::fromLocalFile(*file));
}

namespace {

// Returned by reference so that showAboutPanel() can store the window in it. The QPointer turns
// null if the window is destroyed, and the next showing then makes a new one.
QPointer<QWidget> &panelWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QWidget *makeAboutPanel()
{
    // CustomizeWindowHint drops the default title bar buttons, leaving the title and close button
    // asked for here.
    auto *window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                            | Qt::WindowCloseButtonHint);
    // Closing just hides the window, so the next showing brings back the same one, with the texts
    // it was built with.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    //: The window's title; %1 is the app's name, Orvel
    window->setWindowTitle(Texts::tr("About %1").arg(kitDisplayName()));
    QelPalette::apply(window);
    auto *layout = new QVBoxLayout(window);
    // The same room below the content as above it.
    layout->setContentsMargins(24, 0, 24, 28);
    auto *view = new QelAboutView;
    view->setObjectName(QStringLiteral("aboutView"));
    layout->addWidget(view);
    // Must follow the filling of the layout, which decides the hint, and precede the centring,
    // which uses the size. A hint of 320 by 410 becomes 400 by 410; a wider one is kept.
    window->setFixedSize(window->sizeHint().expandedTo(QSize(400, 0)));
    // Without a screen the placement is left to the system. With 1920 by 1040 available from the
    // origin, a 400 by 410 window goes to (959 - 199, 519 - 204), which is (760, 315).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    return window;
}

} // namespace

QWidget *aboutPanel() { return panelWindow(); }

void showAboutPanel()
{
    QPointer<QWidget> &window = panelWindow();
    if (!window)
        window = makeAboutPanel();
    // show() changes nothing for a window already open behind others, so raising and activating it
    // are separate steps.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace orvel
