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
    std::unique_ptr<QProcess> target;
    QByteArray targetOutput;
    QString targetWindow;
    QString capture;

    bool targetSaid(const QByteArray &line)
    {
        targetOutput += target->readAllStandardOutput();
        return targetOutput.contains(line);
    }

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
        target = std::make_unique<QProcess>();
        target->start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("orvel-paste-target")),
                      {QStringLiteral("100"), QStringLiteral("560"), QStringLiteral("1080"), QStringLiteral("160")});
        QVERIFY(target->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(targetSaid("ready "), 20000);
        const int at = targetOutput.indexOf("ready 0x") + 6;
        targetWindow = QString::fromLatin1(targetOutput.mid(at, targetOutput.indexOf('\n', at) - at));
    }

    void cleanupTestCase()
    {
        if (target) {
            target->terminate();
            target->waitForFinished(5000);
        }
    }

    void clickThroughTheCountdownPastesIntoTheField()
    {
        CaptureResult result;
        result.fileURL = QUrl::fromLocalFile(capture);
        publishCapture(result);

        PasteArmer armer(platform());
        QList<bool> outcomes;
        armer.arm(30, [&outcomes](bool pasted) { outcomes << pasted; });
        // The countdown sits exactly where we click.
        QVERIFY(x.run(QStringLiteral("xdotool"), {"mousemove", "640", "660", "click", "1"}));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{true}, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(targetSaid("text " + capture.toUtf8() + " |"), 15000);
        QVERIFY2(targetSaid("click "), "the click reached the field below the countdown");
    }

    void escapeInAnotherProgramCancels()
    {
        QVERIFY(x.run(QStringLiteral("xdotool"), {"windowactivate", "--sync", targetWindow}));
        PasteArmer armer(platform());
        QList<bool> outcomes;
        armer.arm(30, [&outcomes](bool pasted) { outcomes << pasted; });
        QVERIFY(x.run(QStringLiteral("xdotool"), {"key", "Escape"}));
        QTRY_COMPARE_WITH_TIMEOUT(outcomes, QList<bool>{false}, 15000);
        QVERIFY(!armer.isArmed());
        QTRY_VERIFY_WITH_TIMEOUT(targetSaid("escape"), 15000); // and the key still reached its program
    }
};

int main(int argc, char **argv)
{
    XvfbSession session(XvfbSession::Options{1280, 800, true});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    PasteX11Test test(session);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paste_x11.moc"
