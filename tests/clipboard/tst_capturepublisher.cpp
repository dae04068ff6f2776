#include "capture/CapturePublisher.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace orvel;

Q_DECLARE_METATYPE(orvel::Clipboard::Formats)

namespace QTest {
template <>
char *toString(const orvel::Clipboard::Formats &formats)
{
    QByteArray text;
    for (const auto &[type, bytes] : formats)
        text += type.toUtf8() + ": " + (bytes.size() > 200 ? bytes.left(200).toPercentEncoding() + "..." : bytes.toPercentEncoding()) + "\n";
    return qstrdup(text.isEmpty() ? "(nothing)" : text.constData());
}
} // namespace QTest

namespace {

void setMode(const QString &mode) { QVERIFY(SettingsStore::standard().setValue(keys::pasteMode, mode)); }

CaptureResult resultFor(const QString &path)
{
    CaptureResult r;
    r.fileURL = QUrl::fromLocalFile(path);
    return r;
}

} // namespace

// What publication leaves on the clipboard, per mode, through the in-memory platform.
class CapturePublisherTest : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    FakePlatform *fake = nullptr;
    // A home folder with a space and a non-ASCII letter, where quoting or
    // percent-encoding in the wrong form would show.
    QString folder;
    QString stored;
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF\0", 11) + QByteArray(3000, '\x5a') + "\xFF\xD9";

private slots:
    void initTestCase()
    {
        QVERIFY(root.isValid());
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
        registerDefaultSettings();
        auto p = std::make_unique<FakePlatform>();
        fake = p.get();
        installPlatform(std::move(p));
        folder = root.filePath(QStringLiteral("Ann Lee/Bilder ü/Orvel"));
        stored = folder + QStringLiteral("/orvel-20261214-213045.jpg");
        QVERIFY(QDir().mkpath(folder));
    }

    void init()
    {
        QFile f(stored);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(jpeg), jpeg.size());
        f.close();
        // Something of another program's, which publication must replace.
        fake->board.formats = {{QStringLiteral("text/plain"), "earlier copy"}};
        fake->board.clears = 0;
    }

    void formatsByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<Clipboard::Formats>("expected");

        const QByteArray uri = "file://" + root.path().toUtf8() +
                               "/Ann%20Lee/Bilder%20%C3%BC/Orvel/orvel-20261214-213045.jpg";
        const Clipboard::Formats file{{QStringLiteral("text/uri-list"), uri + "\r\n"},
                                      {QStringLiteral("x-special/gnome-copied-files"), "copy\n" + uri}};
        // Unquoted, unencoded, one space and no line break after it.
        const QByteArray text = root.path().toUtf8() + "/Ann Lee/Bilder \xC3\xBC/Orvel/orvel-20261214-213045.jpg ";
        const Clipboard::Formats path{{QStringLiteral("text/plain;charset=utf-8"), text},
                                      {QStringLiteral("text/plain"), text}};

        QTest::newRow("file") << "fileURL" << true << file;
        QTest::newRow("file, removed since") << "fileURL" << false << file;
        QTest::newRow("jpeg") << "imageJPEG" << true << Clipboard::Formats{{QStringLiteral("image/jpeg"), jpeg}};
        QTest::newRow("jpeg, removed since: cleared and empty") << "imageJPEG" << false << Clipboard::Formats{};
        QTest::newRow("path") << "path" << true << path;
        QTest::newRow("path, removed since") << "path" << false << path;
    }

    void formatsByMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, fileExists);
        QFETCH(Clipboard::Formats, expected);
        setMode(mode);
        if (!fileExists)
            QVERIFY(QFile::remove(stored));

        publishCapture(resultFor(stored));

        QCOMPARE(fake->board.clears, 1);
        QCOMPARE(fake->board.formats, expected);
    }

    // Copy again reads the mode when it is chosen: the same capture comes back
    // in each new form, with nothing of the previous one left.
    void copyAgainFollowsTheModeSwitch()
    {
        const CaptureResult last = resultFor(stored);
        setMode(QStringLiteral("fileURL"));
        publishCapture(last);
        QCOMPARE(fake->board.formats.front().first, QStringLiteral("text/uri-list"));

        setMode(QStringLiteral("path"));
        publishCapture(last);
        const Clipboard::Formats text{{QStringLiteral("text/plain;charset=utf-8"), (stored + ' ').toUtf8()},
                                      {QStringLiteral("text/plain"), (stored + ' ').toUtf8()}};
        QCOMPARE(fake->board.formats, text);

        setMode(QStringLiteral("imageJPEG"));
        publishCapture(last);
        QCOMPARE(fake->board.formats, (Clipboard::Formats{{QStringLiteral("image/jpeg"), jpeg}}));
        QCOMPARE(fake->board.clears, 3);
    }
};

QTEST_GUILESS_MAIN(CapturePublisherTest)
#include "tst_capturepublisher.moc"
