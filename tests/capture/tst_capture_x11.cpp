#include "XvfbSession.h"

#include "capture/CaptureError.h"
#include "capture/ScreenCapture.h"
#include "core/Settings.h"
#include "platform/linux/X11Connection.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace orvel;

namespace {

QString binDir() { return qEnvironmentVariable("ORVEL_BIN_DIR"); }
QString tool() { return QDir(binDir()).filePath(QStringLiteral("orvel-capture")); }

} // namespace

// The pipeline against a real X server and the real capture tool.
class CaptureX11Test : public QObject {
    Q_OBJECT
    std::unique_ptr<XvfbSession> x;
    QTemporaryDir home;

    QString pictures() const { return home.filePath(QStringLiteral("Pictures/Orvel")); }

private slots:
    void initTestCase()
    {
        x = std::make_unique<XvfbSession>(XvfbSession::Options{640, 480, false});
        QVERIFY2(x->ok(), qPrintable(x->error()));
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
        registerDefaultSettings();
    }

    void cleanupTestCase() { x.reset(); }

    void fullScreenAndRectangle()
    {
        const CaptureResult full = captureScreen(CaptureTarget::fullScreen(), tool());
        QCOMPARE(full.width, 640);
        QCOMPARE(full.height, 480);
        QVERIFY(!full.wasResized);
        QVERIFY(full.fileURL.toLocalFile().startsWith(pictures()));
        QCOMPARE(QImage(full.fileURL.toLocalFile()).size(), QSize(640, 480));

        const CaptureResult part = captureScreen(CaptureTarget::rect(QRectF(600, 10, 100, 50)), tool());
        QCOMPARE(part.width, 40); // clipped at the right edge
        QCOMPARE(part.height, 50);

        try {
            captureScreen(CaptureTarget::rect(QRectF(700, 0, 100, 100)), tool());
            QFAIL("a rectangle off the screen must fail");
        } catch (const CaptureError &e) {
            QCOMPARE(e.kind(), CaptureError::Kind::emptyRegion);
        }
    }

    void window()
    {
        auto conn = X11Connection::open();
        QVERIFY(conn);
        const xcb_window_t w = xcb_generate_id(conn->get());
        const uint32_t values[] = {conn->screen()->white_pixel};
        xcb_create_window(conn->get(), XCB_COPY_FROM_PARENT, w, conn->root(), 50, 60, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, conn->screen()->root_visual, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(conn->get(), w);
        xcb_flush(conn->get());
        XcbReply<xcb_get_geometry_reply_t>(xcb_get_geometry_reply(conn->get(), xcb_get_geometry(conn->get(), w), nullptr));

        const CaptureResult r = captureScreen(CaptureTarget::window(w), tool());
        QCOMPARE(r.width, 200);
        QCOMPARE(r.height, 100);
        const QImage image(r.fileURL.toLocalFile());
        QVERIFY(qGray(image.pixel(100, 50)) > 245); // the window's white, not the root's weave

        xcb_destroy_window(conn->get(), w);
        xcb_flush(conn->get());
        try {
            captureScreen(CaptureTarget::window(w), tool());
            QFAIL("a window that is gone must fail");
        } catch (const CaptureError &e) {
            QCOMPARE(e.kind(), CaptureError::Kind::captureFailed);
            QVERIFY(e.status() != 0);
        }
    }

    void tenCapturesInOneSecondLeaveTenFiles()
    {
        const QString dir = home.filePath(QStringLiteral("burst"));
        QDir().mkpath(dir + QStringLiteral("/Orvel"));
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("burst-config")).toLocal8Bit());
        QDir().mkpath(home.filePath(QStringLiteral("burst-config")));
        QFile dirs(home.filePath(QStringLiteral("burst-config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/burst\"\n");
        dirs.close();

        // Ten workers at once, as ten shortcut presses would start them.
        std::vector<std::thread> workers;
        std::vector<QString> paths(10);
        for (int i = 0; i < 10; ++i)
            workers.emplace_back([&paths, i] {
                try {
                    paths[std::size_t(i)] =
                        captureScreen(CaptureTarget::rect(QRectF(i * 10, 0, 64, 48)), tool()).fileURL.toLocalFile();
                } catch (const std::exception &) {
                }
            });
        for (auto &t : workers)
            t.join();
        const QStringList files = QDir(dir + QStringLiteral("/Orvel")).entryList(QDir::Files);
        QCOMPARE(files.size(), 10);
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 10);
        for (const QString &f : files)
            QCOMPARE(QImage(dir + QStringLiteral("/Orvel/") + f).size(), QSize(64, 48));
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toLocal8Bit());
    }

    // What a new user runs first: the command prints the stored JPEG's path.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output"); // stdout for success, stderr otherwise
        QTest::newRow("full screen") << QStringList{"capture", "--full-screen"} << 0 << QStringLiteral("640×480 · ");
        QTest::newRow("rectangle") << QStringList{"capture", "--rect", "10,10,30,20"} << 0 << QStringLiteral("30×20 · ");
        QTest::newRow("off screen") << QStringList{"capture", "--rect", "5000,5000,10,10"} << 1
                                    << QStringLiteral("The area is not on any screen.");
        QTest::newRow("bad window id") << QStringList{"capture", "--window", "banana"} << 2
                                       << QStringLiteral("--window wants");
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess p;
        p.start(QDir(binDir()).filePath(QStringLiteral("orvel")), args);
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), status);
        if (status != 0) {
            QVERIFY2(err.contains(output), qPrintable(err));
            QVERIFY(out.isEmpty());
            return;
        }
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(pictures() + QStringLiteral("/orvel-")), qPrintable(lines[0]));
        QVERIFY(!QImage(lines[0], "JPEG").isNull());
        QVERIFY2(lines[1].startsWith(output) && lines[1].endsWith(QStringLiteral(" Ko")), qPrintable(lines[1]));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CaptureX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_capture_x11.moc"
