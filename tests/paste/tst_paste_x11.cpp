// SPDX-License-Identifier: MIT
#include "X11TestMain.h"
#include "PasteTargetProcess.h"
#include "XvfbSession.h"

#include "capture/CapturePublisher.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "paste/PasteArmer.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace orvel;

// The whole wait on a real desktop: Orvel's side in this process, the text
// field in another program, clicks and keys made by xdotool.
class PasteX11Test : public QObject {
    Q_OBJECT
    XvfbSession &x;
    QTemporaryDir home;
    PasteTargetProcess target;
    QString capture;

public:
    explicit PasteX11Test(XvfbSession &session) : x(session) {}

private slots:
    void initTestCase()
    {
        QVERIFY2(x.ok(), qPrintable(x.error()));
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        registerDefaultSettings();
        SettingsStore::standard().setValue(keys::pasteMode, QStringLiteral("path"));
        // A folder with a space: the path must arrive unquoted.
        QDir().mkpath(home.filePath(QStringLiteral("My Pictures")));
        capture = home.filePath(QStringLiteral("My Pictures/orvel-20261214-213045.jpg"));
        QFile f(capture);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("jpeg");

        // The field lies under the countdown window (centred, 120 px above the
        // bottom of the 1280x800 screen), so a click there must go through it.
        QVERIFY(target.start(100, 560, 1080, 160));
    }

    void clickThroughTheCountdownPastesIntoTheField()
    {
        CaptureResult result;
        result.fileURL = QUrl::fromLocalFile(capture);
        publishCapture(result);

        PasteArmer armer(platform());
        QList<PasteOutcome> outcomes;
        armer.arm(30, [&outcomes](PasteOutcome outcome) { outcomes << outcome; });
        // The countdown sits exactly where we click.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"mousemove", "640", "660", "click", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<PasteOutcome>{PasteOutcome::pasted}, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(target.said("text " + capture.toUtf8() + " |"), 15000);
        QVERIFY2(target.said("click "), "the click reached the field below the countdown");
    }

    void escapeInAnotherProgramCancels()
    {
        QVERIFY(x.run(QStringLiteral("xdotool"), {"windowactivate", "--sync", target.windowHex()}));
        PasteArmer armer(platform());
        QList<PasteOutcome> outcomes;
        armer.arm(30, [&outcomes](PasteOutcome outcome) { outcomes << outcome; });
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "Escape"}));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<PasteOutcome>{PasteOutcome::cancelled}, 15000);
        QVERIFY(!armer.isArmed());
        QTRY_VERIFY_WITH_TIMEOUT(target.said("escape"), 15000); // and the key still reached its program
    }
};

int main(int argc, char **argv)
{
    return runOnVirtualDisplay<PasteX11Test>(argc, argv, XvfbSession::Options{1280, 800, true});
}

#include "tst_paste_x11.moc"
