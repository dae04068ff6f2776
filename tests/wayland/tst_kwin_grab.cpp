// SPDX-License-Identifier: MIT
// The capture tool's KWin route: the pixels of an area through
// org.kde.KWin.ScreenShot2, and a clear refusal without the desktop entry's
// grant. KWin 6 composites without a GPU render node here and then loads no
// screenshot effect: there the route must say so, and the pixels cannot be
// checked.
#include "WaylandSession.h"
#include "platform/wayland/shared/DesktopGrab.h"

#include <QProcess>
#include <QtTest>

#include <memory>

using orvel::DesktopPicture;
using orvel::DesktopRect;

// Lets QTest store the area in a data column and QFETCH read it back. The macro specialises a Qt
// template, so it stays outside the unnamed namespace.
Q_DECLARE_METATYPE(DesktopRect)

namespace {

// An Xwayland window places itself where it asks; the headless KWin draws no decorations.
const QRect window(200, 150, 300, 200);
struct Rgb {
    int red, green, blue;
    friend bool operator==(const Rgb &, const Rgb &) = default;
    QString name() const { return QStringLiteral("%1,%2,%3").arg(red).arg(green).arg(blue); }
};
// Three different values, so a picture with red and blue swapped would not match.
const Rgb colour{10, 200, 30};

// Reads one pixel at three bytes each, in the order red, green, blue: x = 2 starts at byte 6 of
// its row. The position counts from the picture's own corner, not the desktop's, and is not
// checked, so callers stay within width and height.
Rgb pixel(const DesktopPicture &picture, int x, int y)
{
    const std::uint8_t *p = picture.row(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

} // namespace

class TestKWinGrab : public QObject {
    Q_OBJECT
private slots:
    // Runs after failures and skips too, when the window may never have been started. The window's
    // process ends before the session whose desktop it is shown on.
    void cleanupTestCase()
    {
        if (colourWindow_) {
            colourWindow_->kill();
            colourWindow_->waitForFinished();
        }
        colourWindow_.reset();
        session_.reset();
    }

    void refusedWithoutGrant()
    {
        WaylandSession session(WaylandSession::Options{});
        QVERIFY2(session.ok(), qPrintable(session.error()));
        std::string why;
        QVERIFY(!orvel::grabWithKWin({0, 0, 10, 10}, why));
        const QString reason = QString::fromStdString(why);
        // Which refusal is right depends on the session: without the screenshot effect the
        // interface is missing, with it the call itself is turned down.
        if (!session.kwinOffersScreenshots())
            QVERIFY2(reason.contains(QStringLiteral("org.kde.KWin.ScreenShot2 is not offered on this desktop")),
                     qPrintable(reason));
        else
            QVERIFY2(reason.contains(QStringLiteral("org.kde.KWin.ScreenShot2 refused"))
                         && reason.contains(QStringLiteral("desktop entry")),
                     qPrintable(reason));
    }

    // The window covers x 200 to 499 and y 150 to 349. The second area starts 10 pixels left of
    // and above it; the third, from 480,330, has only its first 20 columns and 20 rows inside.
    void capturesTheArea_data()
    {
        QTest::addColumn<DesktopRect>("area");
        QTest::newRow("inside the window") << DesktopRect{220, 170, 100, 80};
        QTest::newRow("across its top-left corner") << DesktopRect{190, 140, 40, 30};
        QTest::newRow("across its bottom-right corner") << DesktopRect{480, 330, 40, 35};
    }
    void capturesTheArea()
    {
        QFETCH(DesktopRect, area);
        startGrantedSession();
        // A failed QVERIFY in the helper returns from the helper alone, so the failure has to be
        // asked for here.
        if (QTest::currentTestFailed())
            return;
        if (!screenshots_)
            QSKIP("KWin offers no screenshot here (no GPU render node): its refusal is checked instead");
        std::string why;
        const std::optional<DesktopPicture> picture = orvel::grabWithKWin(area, why);
        QVERIFY2(picture, why.c_str());
        // The loops below run over the picture's own size, so a picture too small would pass them
        // unnoticed.
        QCOMPARE(picture->width, area.width);
        QCOMPARE(picture->height, area.height);
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) {
                // Picture positions are moved to desktop ones by the area's corner. The check goes
                // both ways: the colour missing inside the window fails, and so does the colour
                // found outside it.
                const bool inWindow = window.contains(area.x + x, area.y + y);
                if ((pixel(*picture, x, y) == colour) != inWindow)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(area.x + x).arg(area.y + y)
                                         .arg(pixel(*picture, x, y).name())));
            }
    }

private:
    // Once, for every area: the desktop with the window shown.
    void startGrantedSession()
    {
        if (session_)
            return;
        WaylandSession::Options options;
        // grabWithKWin is called in this process, so the test's own executable needs the grant.
        options.trustedExecutables = {QCoreApplication::applicationFilePath()};
        session_ = std::make_unique<WaylandSession>(options);
        QVERIFY2(session_->ok(), qPrintable(session_->error()));
        screenshots_ = session_->kwinOffersScreenshots();
        if (!screenshots_)
            return;
        colourWindow_ = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        colourWindow_->setProcessEnvironment(env);
        colourWindow_->start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel-colour-window")),
                             {QString::number(window.x()), QString::number(window.y()), QString::number(window.width()),
                              QString::number(window.height()), QString::number(colour.red),
                              QString::number(colour.green), QString::number(colour.blue)});
        QVERIFY(colourWindow_->waitForStarted());
        // Painted is not yet composited: the window's middle shows the colour first.
        std::string why;
        // Polls a one-pixel area at 349,249, the window's centre; a refused grab just counts as
        // not yet shown.
        const bool shown = QTest::qWaitFor([&] {
            const auto middle = orvel::grabWithKWin({window.center().x(), window.center().y(), 1, 1}, why);
            return middle && pixel(*middle, 0, 0) == colour;
        }, 15000);
        QVERIFY2(shown, why.c_str());
    }

    std::unique_ptr<WaylandSession> session_;
    // Stays false until a started session reports the effect; capturesTheArea skips on it.
    bool screenshots_ = false;
    std::unique_ptr<QProcess> colourWindow_;
};

QTEST_GUILESS_MAIN(TestKWinGrab)
#include "tst_kwin_grab.moc"
