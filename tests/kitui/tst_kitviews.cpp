// SPDX-License-Identifier: MIT
#include "core/Localization.h"
#include "kit/QelAboutView.h"
#include "kit/QelAlert.h"
#include "kit/QelButtons.h"
#include "kit/QelKit.h"
#include "kit/QelPalette.h"
#include "kit/QelSettingsShell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace orvel;

namespace {

// Gives the text expected for the language in use, so the tests below need no separate French
// version.
QString fr(const char *french, const char *english)
{
    return uiLanguage() == QLatin1String("fr") ? QString::fromUtf8(french) : QString::fromUtf8(english);
}

// What a colour of the given opacity looks like painted over an opaque one.
QColor over(const QColor &top, const QColor &bottom)
{
    // The lower colour's alpha is ignored, so it must be opaque. White at 0.5 over black gives 0.5
    // in each channel.
    const qreal a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a), top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// The opacity multiplies the alpha already there instead of replacing it: a colour at 0.5 scaled
// by 0.6 ends at 0.3.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// Channels are compared one by one to absorb rounding from blending and 8-bit storage. At the
// default tolerance, 100 matches 102 but not 103. Alpha is not compared.
bool near(const QColor &a, const QColor &b, int tolerance = 2)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// This is a macro so that a failure returns from the test function itself and reports the line
// that used it. Each argument appears twice in the expansion, so pass expressions without side
// effects.
#define QCOMPARE_COLOR(actual, expected)                                                                            \
    QVERIFY2(near(actual, expected), qPrintable(QStringLiteral("%1 is not %2").arg((actual).name(), (expected).name())))

// The brightest pixel of a rectangle: where a light label is fully drawn.
QColor brightest(const QImage &image, const QRect &rect)
{
    // Brightness is the sum of the three channels. An empty rectangle gives black, and the loops
    // include right() and bottom() because QRect counts them as inside.
    QColor best(Qt::black);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > best.red() + best.green() + best.blue())
                best = c;
        }
    return best;
}

// A host window with the shell installed and shown, ready for a test to inspect. The content
// widget is handed to the shell, where the tests find it again as page 0.
struct SettingsWindow {
    QWidget window;
    QWidget *content = new QWidget;
    QelSettingsShell *shell = nullptr;

    explicit SettingsWindow(QSize size)
    {
        shell = installSettingsShell(&window, content, size);
        window.show();
    }
    // The grab covers the shell alone, so pixel positions are relative to the shell and not to the
    // window. They equal widget coordinates at a device pixel ratio of 1.
    QImage image() const { return shell->grab().toImage(); }
    QRect tabRect(int index) const
    {
        // The position is mapped up to the shell, since a button's own geometry is relative to its
        // direct parent. The result can then be used on image().
        QAbstractButton *button = shell->tabButton(index);
        return QRect(button->mapTo(shell, QPoint(0, 0)), button->size());
    }
};

} // namespace

// These tests build the real widgets on top of stubbed kit services, then check them in three
// ways: by reading texts and geometry, by sending clicks and keys, and by grabbing an image and
// comparing pixels with blended palette colours. The services are set again before every test and
// data row, so a test may replace the info or the legal path freely.
class KitViewsTest : public QObject {
    Q_OBJECT
    int updateChecks = 0;
    QList<QUrl> opened;
    // The path the resource stub returns for "Legal". Empty means that there is no such resource.
    // The stub reads it on each call, so a test can set it after the view has been built.
    std::optional<QString> legal;

    // The lambda keeps its own copy of the map, so a temporary can be passed in.
    void useInfo(const QVariantMap &info)
    {
        kitServices().info = [info] { return info; };
    }

private slots:
    // Stops a run whose interface language does not match LANGUAGE, which fr() alone would not
    // reveal.
    void initTestCase()
    {
        QCOMPARE(uiLanguage() == QLatin1String("fr"), qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("fr")));
    }

    // The reset precedes the stubs so that it does not remove them, and legal starts empty, so the
    // terms button has nothing to open until a test gives it a path.
    void init()
    {
        resetKitServices();
        updateChecks = 0;
        opened.clear();
        legal.reset();
        useInfo({{QStringLiteral("CFBundleDisplayName"), QStringLiteral("Orvel")},
                 {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0")},
                 {QStringLiteral("CFBundleVersion"), QStringLiteral("41")}});
        kitServices().checkForUpdates = [this] { ++updateChecks; };
        kitServices().openUrl = [this](const QUrl &url) { opened << url; };
        kitServices().resource = [this](const QString &name) {
            return name == QLatin1String("Legal") ? legal : std::nullopt;
        };
    }

    void cleanup() { resetKitServices(); }

    void windowTakesTheShell()
    {
        SettingsWindow w(QSize(440, 300));
        QCOMPARE(w.shell->tabTitles(), QStringList({fr("Réglages", "Settings"), fr("À propos", "About")}));
        QCOMPARE(w.shell->currentIndex(), 0);
        QCOMPARE(w.shell->page(0), w.content);
        QVERIFY(w.content->isVisible());
        QVERIFY(!w.shell->page(1)->isVisible());
        QVERIFY(qobject_cast<QelAboutView *>(w.shell->page(1)));

        // The word order differs by language: the name comes last in French and first in English.
        QCOMPARE(w.window.windowTitle(), fr("Réglages Orvel", "Orvel Settings"));
        // Fixed at the size the whole shell needs: not resizable, no minimise or maximise.
        QCOMPARE(w.window.minimumSize(), w.window.maximumSize());
        QCOMPARE(w.window.size(), w.shell->sizeHint());
        QCOMPARE(w.shell->geometry(), w.window.rect());
        const Qt::WindowFlags flags = w.window.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.shell->findChild<QLabel *>(QStringLiteral("displayName"))->text(), QStringLiteral("Orvel"));
    }

    // A height of -1: as tall as the about page needs.
    void pageArea_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("area");
        // The area is at least 460 wide and at least as tall as the about page. So 300 x 380
        // widens to 460 x 380, while 520 x 400 exceeds both limits and is kept.
        QTest::newRow("short page: as tall as the about page") << QSize(440, 100) << QSize(460, -1);
        QTest::newRow("large page kept") << QSize(520, 400) << QSize(520, 400);
        QTest::newRow("narrow but tall") << QSize(300, 380) << QSize(460, 380);
    }

    void pageArea()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, area);
        // The height is measured because it depends on fonts and language. The rows only make
        // sense if it lies between 100 and 380: the 100 page must be shorter than the about page
        // and the 380 page taller.
        const int aboutHeight = QelAboutView().minimumSizeHint().height();
        QVERIFY(aboutHeight > 100 && aboutHeight < 380);
        if (area.height() < 0)
            area.setHeight(aboutHeight);
        SettingsWindow w(size);
        const QRect pageArea = w.shell->pageArea();
        QCOMPARE(pageArea.size(), area);
        QCOMPARE(w.shell->width(), area.width());
        // QRect::bottom() is the last row inside the rectangle, so an area reaching the shell's
        // lower edge ends at height - 1.
        QCOMPARE(pageArea.bottom(), w.shell->height() - 1);
        // The program's page keeps its size, at the top of the area, centred across.
        const QRect content(w.content->mapTo(w.shell, QPoint(0, 0)), w.content->size());
        QCOMPARE(content.size(), size);
        QCOMPARE(content.top(), pageArea.top());
        // A 300-wide page in a 460-wide area starts 80 pixels in, a 440-wide one 10 pixels in, and
        // a 520-wide one at the edge.
        QCOMPARE(content.left() - pageArea.left(), (area.width() - size.width()) / 2);
        // The about page fills the whole area.
        w.shell->setTab(1);
        QWidget *about = w.shell->page(1);
        QCOMPARE(QRect(about->mapTo(w.shell, QPoint(0, 0)), about->size()), pageArea);
    }

    void shellPaintsThePalette()
    {
        SettingsWindow w(QSize(440, 300));
        const QRect area = w.shell->pageArea();
        const QColor background = QelPalette::background();
        QImage image = w.image();
        QCOMPARE_COLOR(image.pixelColor(2, 2), background);
        // The 440-wide page leaves a margin of 10 pixels on either side of the 460-wide area, so
        // points 2 pixels from its edges show the shell and not the page.
        QCOMPARE_COLOR(image.pixelColor(area.left() + 2, area.bottom() - 2), background);
        QCOMPARE_COLOR(image.pixelColor(area.right() - 2, area.top() + 150), background);
        // The hairline rule right above the page area, across the whole width.
        const QColor rule = over(QelPalette::hairline(), background);
        QCOMPARE_COLOR(image.pixelColor(0, area.top() - 1), rule);
        QCOMPARE_COLOR(image.pixelColor(image.width() - 1, area.top() - 1), rule);
        // One pixel higher is background again, which proves that the rule is a single pixel
        // thick.
        QCOMPARE_COLOR(image.pixelColor(40, area.top() - 2), background);

        // The selected tab sits on the panel colour; the other on the background.
        const auto tabFill = [&](int index) {
            // The sample is 4 pixels in from the left edge at mid-height, to read the fill and not
            // the label. The image is captured by reference, so the same helper reads whichever
            // grab is current.
            const QRect tab = w.tabRect(index);
            return image.pixelColor(tab.left() + 4, tab.center().y());
        };
        QCOMPARE_COLOR(tabFill(0), QelPalette::panel());
        QCOMPARE_COLOR(tabFill(1), background);

        QTest::mouseClick(w.shell->tabButton(1), Qt::LeftButton);
        QCOMPARE(w.shell->tab(), 1);
        QVERIFY(!w.content->isVisible());
        QVERIFY(w.shell->page(1)->isVisible());
        // A new grab is needed after the click; tabFill would otherwise keep reading the colours
        // from before the switch.
        image = w.image();
        QCOMPARE_COLOR(tabFill(0), background);
        QCOMPARE_COLOR(tabFill(1), QelPalette::panel());
    }

    void tabPastTheEndShowsTheLastPage()
    {
        SettingsWindow w(QSize(440, 300));
        w.shell->setTab(5);
        // The requested number is kept as given, while the page shown and the checked button use
        // the last valid index: 5 stays 5 in tab() and becomes 1 in currentIndex().
        QCOMPARE(w.shell->tab(), 5);
        QCOMPARE(w.shell->currentIndex(), 1);
        QVERIFY(w.shell->page(1)->isVisible());
        QVERIFY(w.shell->tabButton(1)->isChecked());
        QVERIFY(!w.shell->tabButton(0)->isChecked());
        w.shell->setTab(0);
        QVERIFY(w.content->isVisible());
    }

    void aboutTexts_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("version");
        QTest::newRow("full") << QVariantMap{{"CFBundleDisplayName", "Orvel"}, {"CFBundleShortVersionString", "2.0"},
                                             {"CFBundleVersion", "41"}}
                              << "Orvel" << "Version 2.0 (41)";
        QTest::newRow("name not text") << QVariantMap{{"CFBundleDisplayName", 5}, {"CFBundleShortVersionString", "1.2"},
                                                      {"CFBundleVersion", "34"}}
                                       << "Vemmary" << "Version 1.2 (34)";
        // With both version parts empty, the version text is " ()". Placed after "Version ", it
        // leaves two spaces.
        QTest::newRow("nothing") << QVariantMap{} << "Vemmary" << "Version  ()";
    }

    void aboutTexts()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, name);
        QFETCH(QString, version);
        // The info is replaced before the view is built, so that its labels show this row's
        // values.
        useInfo(info);
        QelAboutView view;
        // Labels are found by object name, so those names are part of what the view must keep.
        const auto text = [&](const char *object) { return view.findChild<QLabel *>(QLatin1String(object))->text(); };
        QCOMPARE(text("displayName"), name);
        QCOMPARE(text("version"), version);
        QVERIFY(!text("notice").isEmpty());
        // The angle brackets require the host to be the link's visible text; finding it inside the
        // address alone would not pass.
        QVERIFY(text("link").contains(QStringLiteral(">") + kitWebSiteHost() + QStringLiteral("<")));
        QCOMPARE(view.findChild<QPushButton *>(QStringLiteral("updatesButton"))->text(),
                 fr("Rechercher les mises à jour…", "Check for Updates…"));
        QCOMPARE(view.findChild<QPushButton *>(QStringLiteral("termsButton"))->text(),
                 fr("Conditions et composants", "Terms and components"));

        // The shell's header and the window title use the same name.
        QWidget window;
        QelSettingsShell *shell = installSettingsShell(&window, new QWidget, QSize(440, 300));
        QCOMPARE(shell->findChild<QLabel *>(QStringLiteral("displayName"))->text(), name);
        QCOMPARE(window.windowTitle(), fr("Réglages ", "") + name + fr("", " Settings"));
    }

    void aboutButtonsAndLink()
    {
        QelAboutView view;
        view.resize(460, 340);
        view.show();
        // The window has to be on screen before the simulated mouse click on the link further
        // down.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        view.findChild<QPushButton *>(QStringLiteral("updatesButton"))->click();
        QCOMPARE(updateChecks, 1);

        QPushButton *terms = view.findChild<QPushButton *>(QStringLiteral("termsButton"));
        // The first click comes while legal is still empty and must open nothing. The second uses
        // the same button after a path was set, so the resource is looked up at click time.
        terms->click();
        QVERIFY(opened.isEmpty());
        QTemporaryDir dir;
        // Only a path is formed here and no file is created; the check concerns the URL passed on,
        // not the file.
        legal = dir.filePath(QStringLiteral("Legal"));
        terms->click();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(*legal)});

        opened.clear();
        QLabel *link = view.findChild<QLabel *>(QStringLiteral("link"));
        // QLabel has no click(), so a real mouse event is sent to its centre, where the link text
        // must lie.
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCOMPARE(opened, QList<QUrl>{kitWebSite()});
        QCOMPARE(updateChecks, 1);
    }

    void aboutPanelIsMadeOnce()
    {
        showAboutPanel();
        // QPointer turns null if the panel is deleted, so closing it must merely hide it. The
        // second call then has to show that same object again.
        QPointer<QWidget> first = aboutPanel();
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->findChild<QelAboutView *>());
        QCOMPARE(first->windowTitle(), fr("À propos de Orvel", "About Orvel"));
        first->close();
        QVERIFY(!first->isVisible());
        showAboutPanel();
        QCOMPARE(aboutPanel(), first.data());
        QVERIFY(first->isVisible());
        // Hidden again so that no visible panel is left for the tests that follow.
        first->hide();
    }

    void buttonStyles_data()
    {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("down");
        QTest::addColumn<qreal>("fillOpacity");
        QTest::addColumn<QColor>("label");
        const QColor white = Qt::white;
        QTest::newRow("primary") << true << true << false << 1.0 << white;
        QTest::newRow("primary pressed") << true << true << true << 0.75 << white;
        // Being disabled takes precedence over being pressed: the fill stays at 0.35 in both rows
        // and does not become 0.75.
        QTest::newRow("primary disabled") << true << false << false << 0.35 << withOpacity(white, 0.6);
        QTest::newRow("primary disabled, pressed") << true << false << true << 0.35 << withOpacity(white, 0.6);
        QTest::newRow("quiet") << false << true << false << 1.0 << QelPalette::strongText();
        QTest::newRow("quiet pressed") << false << true << true << 0.6 << QelPalette::strongText();
        // A disabled quiet button keeps its full fill and changes only the label colour.
        QTest::newRow("quiet disabled") << false << false << false << 1.0 << QelPalette::faintText();
    }

    void buttonStyles()
    {
        QFETCH(bool, primary);
        QFETCH(bool, enabled);
        QFETCH(bool, down);
        QFETCH(qreal, fillOpacity);
        QFETCH(QColor, label);

        QWidget holder;
        // The holder needs the palette's background, because translucent fills are blended with it
        // in the expected colours.
        QelPalette::apply(&holder);
        holder.resize(320, 120);
        // Capitals with straight strokes, so that some label pixels are fully covered.
        auto *button = new QPushButton(QStringLiteral("HELIX"), &holder);
        primary ? QelPrimary::apply(button) : QelQuiet::apply(button);
        button->setEnabled(enabled);
        button->setDown(down);
        // The size is taken after the style is applied, since the font and padding set there
        // determine it.
        button->adjustSize();
        button->move(20, 20);
        holder.show();

        const QFont font = button->font();
        QCOMPARE(font.pixelSize(), primary ? 14 : 12);
        QCOMPARE(font.weight(), primary ? QFont::DemiBold : QFont::Medium);
        const QFontMetrics metrics(font);
        // The padding around the line of text (a pixel of rounding either way).
        QVERIFY(qAbs(button->height() - metrics.height() - (primary ? 22 : 12)) <= 1);

        const QImage image = holder.grab().toImage();
        const QColor base = primary ? QelPalette::accent() : QelPalette::panel();
        // Pressed primary, for example, is the accent colour at 0.75 over the background.
        const QColor fill = over(withOpacity(base, fillOpacity), QelPalette::background());
        const QRect r = button->geometry();
        QCOMPARE_COLOR(image.pixelColor(r.left() + 4, r.center().y()), fill);
        // The inset keeps the button's edges out of the search. Taking the brightest pixel finds
        // the label because the label is lighter than the fill.
        const QColor text = brightest(image, r.adjusted(4, 4, -4, -4));
        // The label can be translucent too, so it is blended over the fill already computed. The
        // wider tolerance of 6 allows for glyph edges that do not fully cover a pixel.
        QVERIFY2(near(text, over(label, fill), 6),
                 qPrintable(QStringLiteral("%1 is not %2").arg(text.name(), over(label, fill).name())));
    }

    // The new-version alert's first button starts an update: only a click on
    // it may answer 1000, never a dialog put away some other way.
    void alertPutAwayWithoutAClickIsNotNow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("answer");
        // Esc must give 1001 with two buttons as well as three, so the answer cannot depend on
        // which button is last.
        QTest::newRow("Esc, three buttons") << "escape" << 3 << 1001;
        QTest::newRow("Esc, two buttons") << "escape" << 2 << 1001;
        QTest::newRow("window closed") << "close" << 3 << 1001;
        QTest::newRow("ended without any button") << "end" << 3 << int(QelAlertPresenter::noAnswer);
        QTest::newRow("first button clicked") << "click" << 3 << 1000;
    }
    void alertPutAwayWithoutAClickIsNotNow()
    {
        QFETCH(QString, how);
        QFETCH(int, buttons);
        QFETCH(int, answer);
        // Without a presenter, runAlert shows a real dialog, which the timer below can find as the
        // active modal widget.
        setAlertPresenter(nullptr);
        QelAlert alert{QStringLiteral("New version"), QStringLiteral("Notes"),
                       QStringList{QStringLiteral("Update"), QStringLiteral("Later"), QStringLiteral("Skip")}.mid(
                           0, buttons)};
        bool stayedOpen = false;
        // runAlert blocks until the dialog ends, so the steps must be queued before it is called.
        // The zero delay lets them run inside the dialog's own event loop, while the captured
        // locals are still alive.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            if (how == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (how == QLatin1String("close"))
                box->close();
            else if (how == QLatin1String("end"))
                box->done(0);
            else
                for (QPushButton *button : box->findChildren<QPushButton *>())
                    if (button->text() == QLatin1String("Update"))
                        button->click();
            // Lets a close that was posted as an event take effect before visibility is checked.
            QCoreApplication::processEvents();
            // A dialog that ignored the request would block the test: put it away.
            if (box->isVisible()) {
                // The fact is only recorded here, because a failed check inside the lambda would
                // leave the lambda and not the test. It is verified once runAlert has returned.
                stayedOpen = true;
                box->done(0);
            }
        });
        const int result = runAlert(alert);
        // Checked before the answer, since a dialog that had to be forced shut returns a result
        // that says nothing about the row.
        QCOMPARE(stayedOpen, false);
        QCOMPARE(result, answer);
    }
};

// Provides a main() with a QApplication, which the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(KitViewsTest)
#include "tst_kitviews.moc"
