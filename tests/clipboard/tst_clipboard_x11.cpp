// SPDX-License-Identifier: MIT
#include "ClipboardManagerPeer.h"
#include "ReadToEnd.h"
#include "XvfbSession.h"

#include "capture/CapturePublisher.h"
#include "capture/ClipboardPng.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace orvel;

using Contents = QMap<QString, QByteArray>; // target, bytes

namespace {

// Reads one target of CLIPBOARD as any X client would.
Read readClipboard(const QString &target)
{
    return readToEnd(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                               QStringLiteral("-o"), QStringLiteral("-t"), target});
}

// The data targets on offer, without the selection protocol's own.
QSet<QString> offered()
{
    const Read read = readClipboard(QStringLiteral("TARGETS"));
    QSet<QString> targets;
    if (read.exitCode != 0)
        return targets;
    for (const QByteArray &line : read.out.split('\n'))
        if (!line.isEmpty())
            targets.insert(QString::fromLatin1(line));
    for (const char *protocol : {"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS"})
        targets.remove(QLatin1String(protocol));
    return targets;
}

void setMode(const QString &mode) { QVERIFY(SettingsStore::standard().setValue(keys::pasteMode, mode)); }

// A photo-like JPEG of a few hundred KB: noise keeps the encoder from
// compressing it away, so readers get it in large transfers.
QByteArray makeJpeg()
{
    QImage image(900, 700, QImage::Format_RGB32);
    QRandomGenerator noise(20261214);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x * 255 / image.width(), int(noise.bounded(256)), y * 255 / image.height());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

} // namespace

// Publication against a real X server, read back by real clipboard clients,
// and handed to a clipboard manager when the program quits.
class ClipboardX11Test : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString stored;
    QByteArray jpeg;
    QByteArray png;

    QByteArray uri() const
    {
        return "file://" + root.path().toUtf8() + "/Pictures%20and%20more/Orvel/orvel-20261214-213045.jpg";
    }
    QByteArray pathText() const { return (stored + QLatin1Char(' ')).toUtf8(); }
    CaptureResult result() const
    {
        CaptureResult r;
        r.fileURL = QUrl::fromLocalFile(stored);
        return r;
    }

    // Each mode: what a reader must get back, everything offered (besides
    // the protocol's own targets), and what a clipboard manager is asked to keep.
    void addModeRows()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<Contents>("expected");
        QTest::addColumn<QSet<QString>>("targets");
        QTest::addColumn<Contents>("kept");
        const Contents file{{QStringLiteral("text/uri-list"), uri() + "\r\n"},
                            {QStringLiteral("x-special/gnome-copied-files"), "copy\n" + uri()}};
        QTest::newRow("file") << "fileURL" << file
                              << QSet<QString>{QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")}
                              << file;
        QTest::newRow("jpeg") << "imageJPEG"
                              << Contents{{QStringLiteral("image/jpeg"), jpeg}, {QStringLiteral("image/png"), png}}
                              << QSet<QString>{QStringLiteral("image/jpeg"), QStringLiteral("image/png")}
                              << Contents{{QStringLiteral("image/png"), png}};
        const Contents text{{QStringLiteral("text/plain;charset=utf-8"), pathText()},
                            {QStringLiteral("text/plain"), pathText()},
                            {QStringLiteral("UTF8_STRING"), pathText()}};
        QTest::newRow("path") << "path" << text
                              << QSet<QString>{QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                                               QStringLiteral("UTF8_STRING"), QStringLiteral("STRING"),
                                               QStringLiteral("TEXT")}
                              << text;
    }

    // Starts a program that publishes one capture and quits at once.
    static void publishAndQuit(QProcess &orvel, const QString &stored)
    {
        orvel.setProcessChannelMode(QProcess::ForwardedChannels);
        orvel.start(QDir(qEnvironmentVariable("ORVEL_BIN_DIR")).filePath(QStringLiteral("clipboard_publish_helper")),
                    {stored});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
        registerDefaultSettings();
        const QString folder = root.filePath(QStringLiteral("Pictures and more/Orvel"));
        QVERIFY(QDir().mkpath(folder));
        stored = folder + QStringLiteral("/orvel-20261214-213045.jpg");
        jpeg = makeJpeg();
        QVERIFY2(jpeg.size() > 256 * 1024, QByteArray::number(jpeg.size()));
        png = pngFromJpeg(jpeg);
        QVERIFY2(png.size() > 256 * 1024, QByteArray::number(png.size()));
        QFile f(stored);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(jpeg), jpeg.size());
    }

    void eachModeReadBack_data() { addModeRows(); }
    void eachModeReadBack()
    {
        QFETCH(QString, mode);
        QFETCH(Contents, expected);
        QFETCH(QSet<QString>, targets);
        setMode(mode);
        publishCapture(result());

        QCOMPARE(offered(), targets);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const Read read = readClipboard(it.key());
            QCOMPARE(read.exitCode, 0);
            QCOMPARE(read.out, it.value());
        }
    }

    // A JPEG that cannot be read any more leaves nothing, not the previous contents.
    void unreadableJpegLeavesClipboardEmpty()
    {
        setMode(QStringLiteral("path"));
        publishCapture(result());
        QCOMPARE(readClipboard(QStringLiteral("UTF8_STRING")).out, pathText());

        setMode(QStringLiteral("imageJPEG"));
        CaptureResult gone;
        gone.fileURL = QUrl::fromLocalFile(root.filePath(QStringLiteral("removed.jpg")));
        publishCapture(gone);

        QCOMPARE(offered(), QSet<QString>());
        for (const QString &target : {QStringLiteral("image/jpeg"), QStringLiteral("UTF8_STRING")}) {
            const Read read = readClipboard(target);
            QVERIFY2(read.exitCode != 0 || read.out.isEmpty(), qPrintable(target));
        }
    }

    // Other programs copying in between (twice, so that their last change is
    // one this process never owned) must not keep Orvel from taking it back.
    void publishesAfterOtherProgramsCopied()
    {
        std::vector<std::unique_ptr<QProcess>> others;
        for (const QByteArray &text : {QByteArray("first other copy"), QByteArray("second other copy")}) {
            auto writer = std::make_unique<QProcess>();
            writer->start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                                    QStringLiteral("-t"), QStringLiteral("text/plain"),
                                                    QStringLiteral("-i"), QStringLiteral("-quiet")});
            QVERIFY(writer->waitForStarted());
            writer->write(text);
            writer->closeWriteChannel();
            QTRY_COMPARE_WITH_TIMEOUT(readClipboard(QStringLiteral("text/plain")).out, text, 30000);
            others.push_back(std::move(writer));
        }

        setMode(QStringLiteral("path"));
        publishCapture(result());
        QCOMPARE(readClipboard(QStringLiteral("text/plain")).out, pathText());
        for (auto &other : others) // each leaves once it has lost the selection
            QTRY_COMPARE_WITH_TIMEOUT(other->state(), QProcess::NotRunning, 30000);
    }

    void aSilentManagerDoesNotHoldTheExit();
    void handedToClipboardManagerAtExit_data() { addModeRows(); }
    // The manager is offered only what it should keep, and gets it whole,
    // large pieces included.
    void handedToClipboardManagerAtExit()
    {
        QFETCH(QString, mode);
        QFETCH(Contents, kept);
        setMode(mode);
        ClipboardManagerPeer manager;
        QVERIFY(manager.ok());

        QProcess orvel;
        publishAndQuit(orvel, stored);
        QTRY_COMPARE_WITH_TIMEOUT(orvel.state(), QProcess::NotRunning, 60000);
        QCOMPARE(orvel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(orvel.exitCode(), 0);

        QCOMPARE(manager.handOvers(), 1);
        const auto saved = manager.saved();
        QCOMPARE(QSet<QString>(kept.keyBegin(), kept.keyEnd()), [&] {
            QSet<QString> names;
            for (const auto &[name, bytes] : saved)
                names << name;
            return names;
        }());
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            QVERIFY2(saved.count(it.key()), qPrintable(it.key()));
            QCOMPARE(saved.at(it.key()), it.value());
            // Its owner gone, the data is still there for the next paste.
            const Read read = readClipboard(it.key());
            QCOMPARE(read.exitCode, 0);
            QCOMPARE(read.out, it.value());
        }
    }
};

// Before: a manager that never answered held Orvel's exit for five seconds.
// The wait is bounded well under the time a user notices as a hang.
void ClipboardX11Test::aSilentManagerDoesNotHoldTheExit()
{
    setMode(QStringLiteral("path"));
    ClipboardManagerPeer manager(ClipboardManagerPeer::Manner::silent);
    QVERIFY(manager.ok());
    QProcess orvel;
    publishAndQuit(orvel, stored);
    QTRY_COMPARE_WITH_TIMEOUT(manager.asked(), 1, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(orvel.state(), QProcess::NotRunning, 3000);
    QCOMPARE(orvel.exitCode(), 0);
}

int main(int argc, char **argv)
{
    XvfbSession x; // before the application, which connects to it
    if (!x.ok()) {
        qCritical("no X server: %s", qPrintable(x.error()));
        return 1;
    }
    // The test environment defaults to offscreen; the clipboard needs X.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ClipboardX11Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboard_x11.moc"
