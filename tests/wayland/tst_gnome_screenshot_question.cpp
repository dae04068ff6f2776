// SPDX-License-Identifier: MIT
// GNOME asks once whether programs may take screenshots ("Allow Applications
// to Take Screenshots?"). The first capture waits for the user's answer, long
// past the capture tool's own 10 s; after a yes its picture is the screen
// without the question, after a no it ends saying so, and so does every
// capture after it, without asking again. The question is answered with the
// keyboard, through mutter's input, as a user would.
#include "GnomeShellScreen.h"
#include "GnomeUser.h"
#include "WaylandSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <linux/input-event-codes.h>

#include <memory>

namespace {

// The question's window covers far more of the middle of the screen than
// this; a JPEG's noise far less.
constexpr int questionPixels = 20000;

// Pixels that differ in the middle half of the screen, where GNOME centres its
// question: its notifications (and its clock) come and go at the top.
int middleDiffers(const QImage &a, const QImage &b)
{
    const QRect middle(0, a.height() / 4, a.width(), a.height() / 2);
    return differingPixels(a.copy(middle), b.copy(middle));
}

class Capture {
public:
    Capture()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel")),
                      {QStringLiteral("capture"), QStringLiteral("--full-screen")});
    }
    QStringList files() const
    {
        return QDir(home_.filePath(QStringLiteral("Pictures/Orvel"))).entryList(QDir::Files);
    }
    QString file(const QString &name) const { return home_.filePath(QStringLiteral("Pictures/Orvel/") + name); }

    QProcess process;

private:
    QTemporaryDir home_;
};

} // namespace

class GnomeScreenshotQuestionTest : public QObject {
    Q_OBJECT
private slots:
    void firstCaptureWaitsForTheAnswer_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allowed 15 s after the request") << true;
        QTest::newRow("denied 15 s after the request") << false;
    }
    void firstCaptureWaitsForTheAnswer()
    {
        QFETCH(bool, allow);
        WaylandSession::Options options;
        options.desktop = WaylandSession::Desktop::gnome;
        WaylandSession session(options);
        QVERIFY2(session.ok(), qPrintable(session.error()));
        QString why;
        const std::unique_ptr<GnomeUser> user = GnomeUser::connect(why);
        QVERIFY2(user, qPrintable(why));
        // GNOME opens on its overview: the desktop is what is captured.
        QVERIFY(user->chord({KEY_ESC}));
        QTest::qWait(1000);
        const QImage before = gnomeShellScreen(session.dir(), why);
        QVERIFY2(!before.isNull(), qPrintable(why));

        Capture capture;
        QElapsedTimer sinceRequest;
        sinceRequest.start();
        QVERIFY(capture.process.waitForStarted());
        QImage question;
        QTRY_VERIFY_WITH_TIMEOUT((question = gnomeShellScreen(session.dir(), why), middleDiffers(question, before) > questionPixels),
                                 10000);
        // Long past the tool's own limit, the capture still waits.
        QTest::qWait(int(std::max<qint64>(0, 15000 - sinceRequest.elapsed())));
        QCOMPARE(capture.process.state(), QProcess::Running);
        QVERIFY(middleDiffers(gnomeShellScreen(session.dir(), why), before) > questionPixels);

        if (allow)
            QVERIFY(user->chord({KEY_TAB}) && user->chord({KEY_ENTER})); // to "Allow", then pressed
        else
            QVERIFY(user->chord({KEY_ESC})); // as "Deny"
        QTRY_COMPARE_WITH_TIMEOUT(capture.process.state(), QProcess::NotRunning, 20000);
        const QByteArray said = capture.process.readAllStandardError() + capture.process.readAllStandardOutput();
        const QByteArray refusal = "The desktop does not let Orvel take screenshots";
        if (allow) {
            QVERIFY2(capture.process.exitCode() == 0, said.constData());
            QCOMPARE(capture.files().size(), 1);
            const QImage picture(capture.file(capture.files().first()));
            QCOMPARE(picture.size(), before.size());
            // The screen as it was before the question: no trace of it.
            QVERIFY2(middleDiffers(picture, before) < questionPixels / 4,
                     qPrintable(QString::number(middleDiffers(picture, before))));
        } else {
            QCOMPARE(capture.process.exitCode(), 1);
            QVERIFY2(said.contains(refusal), said.constData());
            QVERIFY(capture.files().isEmpty());
            // Asked no more: the next capture says the same at once.
            Capture again;
            QVERIFY(again.process.waitForFinished(5000));
            QCOMPARE(again.process.exitCode(), 1);
            QVERIFY(again.process.readAllStandardError().contains(refusal));
            QVERIFY(middleDiffers(gnomeShellScreen(session.dir(), why), before) < questionPixels / 4);
        }
    }
};

QTEST_GUILESS_MAIN(GnomeScreenshotQuestionTest)
#include "tst_gnome_screenshot_question.moc"
