#include "PngFixture.h"

#include "capture/AreaScaler.h"
#include "capture/CaptureEncoder.h"
#include "capture/CaptureError.h"
#include "capture/CaptureStorage.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <turbojpeg.h>
#include <unistd.h>

using namespace orvel;

namespace {

struct JpegInfo {
    int width = 0, height = 0, subsampling = -1;
};

std::optional<JpegInfo> readJpeg(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = f.readAll();
    tjhandle h = tjInitDecompress();
    JpegInfo info;
    int colorspace = 0;
    const int rc = tjDecompressHeader3(h, reinterpret_cast<const unsigned char *>(data.constData()),
                                       static_cast<unsigned long>(data.size()), &info.width, &info.height,
                                       &info.subsampling, &colorspace);
    tjDestroy(h);
    if (rc != 0)
        return std::nullopt;
    return info;
}

CaptureError::Kind encodeError(const QString &raw, const EncodeSettings &s)
{
    try {
        encodeCapture(raw, s);
    } catch (const CaptureError &e) {
        return e.kind();
    }
    return CaptureError::Kind(-1);
}

} // namespace

class CaptureEncoderTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    QString folder() const { return tmp.filePath(QStringLiteral("captures")); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        QDir().mkpath(folder());
        qputenv("XDG_CONFIG_HOME", tmp.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("HOME", tmp.path().toLocal8Bit());
    }

    void scaling_data()
    {
        QTest::addColumn<int>("srcW");
        QTest::addColumn<int>("srcH");
        QTest::addColumn<int>("maxSide");
        QTest::addColumn<int>("outW");
        QTest::addColumn<int>("outH");
        QTest::addColumn<bool>("resized");
        QTest::newRow("reference screen") << 2880 << 1800 << 1800 << 1800 << 1125 << true;
        QTest::newRow("smaller than the bound") << 1600 << 1000 << 1800 << 1600 << 1000 << false;
        QTest::newRow("longest side equal to the bound") << 1800 << 900 << 1800 << 1800 << 900 << false;
        QTest::newRow("portrait") << 500 << 1000 << 400 << 200 << 400 << true;
        QTest::newRow("thin strip keeps one row") << 3000 << 1 << 400 << 400 << 1 << true;
    }

    void scaling()
    {
        QFETCH(int, srcW);
        QFETCH(int, srcH);
        QFETCH(int, maxSide);
        QFETCH(int, outW);
        QFETCH(int, outH);
        QFETCH(bool, resized);
        const QString raw = tmp.filePath(QStringLiteral("raw-%1x%2.png").arg(srcW).arg(srcH));
        QVERIFY(writePngFixture(raw, srcW, srcH));

        const CaptureResult r = encodeCapture(raw, {maxSide, 0.72, folder()});
        QCOMPARE(r.width, outW);
        QCOMPARE(r.height, outH);
        QCOMPARE(r.wasResized, resized);
        const QString path = r.fileURL.toLocalFile();
        QVERIFY(path.startsWith(folder() + QStringLiteral("/orvel-")));
        QVERIFY(path.endsWith(QStringLiteral(".jpg")));
        QCOMPARE(r.bytes, QFileInfo(path).size());
        const auto jpeg = readJpeg(path);
        QVERIFY(jpeg);
        QCOMPARE(jpeg->width, outW);
        QCOMPARE(jpeg->height, outH);
        QCOMPARE(jpeg->subsampling, int(TJSAMP_420));
    }

    // The stored settings reach the encoder through their use-site rules.
    void settingsAreReadAtEncodeTime()
    {
        registerDefaultSettings();
        SettingsStore::standard().setValue(keys::maxSide, 300); // below the floor of 400
        const QString raw = tmp.filePath(QStringLiteral("wide.png"));
        QVERIFY(writePngFixture(raw, 1000, 500));
        const CaptureResult r = encodeCapture(raw);
        QCOMPARE(r.width, 400);
        QCOMPARE(r.height, 200);
        QVERIFY(r.fileURL.toLocalFile().startsWith(tmp.filePath(QStringLiteral("Pictures/Orvel/orvel-"))));

        // Quality goes to the codec as stored; out-of-range values are clamped there, not refused.
        for (double q : {1.4, -1.0}) {
            SettingsStore::standard().setValue(keys::quality, q);
            QVERIFY(encodeCapture(raw).bytes > 0);
        }
        SettingsStore::standard().remove(keys::maxSide);
        SettingsStore::standard().remove(keys::quality);
    }

    void qualityScale()
    {
        QCOMPARE(jpegQualityPercent(0.72), 72);
        QCOMPARE(jpegQualityPercent(0.715), 72);
        QCOMPARE(jpegQualityPercent(1.4), 100);
        QCOMPARE(jpegQualityPercent(-1), 1);
        QCOMPARE(jpegQualityPercent(0), 1);
    }

    void unreadableInputs_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty name: the file does not exist
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("this is not a png at all");
        QTest::newRow("truncated png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    }

    void unreadableInputs()
    {
        QFETCH(QByteArray, content);
        const QString raw = tmp.filePath(QStringLiteral("bad-%1.png").arg(QTest::currentDataTag()));
        if (!content.isEmpty()) {
            QFile f(raw);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const int before = QDir(folder()).count();
        QCOMPARE(encodeError(raw, {1800, 0.72, folder()}), CaptureError::Kind::decodeFailed);
        QCOMPARE(int(QDir(folder()).count()), before);
    }

    void truncatedPixelDataIsDecodeFailure()
    {
        const QString good = tmp.filePath(QStringLiteral("whole.png"));
        QVERIFY(writePngFixture(good, 600, 400));
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString cut = tmp.filePath(QStringLiteral("cut.png"));
        QFile out(cut);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(bytes.size() / 2));
        out.close();
        QCOMPARE(encodeError(cut, {1800, 0.72, folder()}), CaptureError::Kind::decodeFailed);
        QCOMPARE(encodeError(cut, {400, 0.72, folder()}), CaptureError::Kind::decodeFailed);
    }

    void unwritableFolderIsEncodeFailure()
    {
        // A folder under a plain file cannot exist, even for root.
        const QString blocker = tmp.filePath(QStringLiteral("blocker"));
        QFile b(blocker);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        const QString raw = tmp.filePath(QStringLiteral("ok.png"));
        QVERIFY(writePngFixture(raw, 64, 48));
        QCOMPARE(encodeError(raw, {1800, 0.72, blocker + QStringLiteral("/Orvel")}), CaptureError::Kind::encodeFailed);
    }

    void fileNames()
    {
        const QDateTime when(QDate(2026, 12, 14), QTime(21, 30, 45));
        QCOMPARE(captureFileName(when), QStringLiteral("orvel-20261214-213045"));
    }

    void sameSecondNeverReplacesAFile()
    {
        const QString dir = tmp.filePath(QStringLiteral("same-second"));
        QDir().mkpath(dir);
        QSet<QString> names;
        for (int i = 0; i < 10; ++i) {
            const CreatedFile f = createCaptureFile(dir, QStringLiteral("orvel-20261214-213045"));
            QVERIFY(f.fd >= 0);
            ::write(f.fd, "x", 1);
            ::close(f.fd);
            names.insert(QFileInfo(f.path).fileName());
        }
        QCOMPARE(names.size(), 10);
        QVERIFY(names.contains(QStringLiteral("orvel-20261214-213045.jpg")));
        QVERIFY(names.contains(QStringLiteral("orvel-20261214-213045-2.jpg")));
        QVERIFY(names.contains(QStringLiteral("orvel-20261214-213045-10.jpg")));

        // Ten real encodes in a row: ten files, each a whole JPEG.
        const QString raw = tmp.filePath(QStringLiteral("burst.png"));
        QVERIFY(writePngFixture(raw, 320, 200));
        const QString burst = tmp.filePath(QStringLiteral("burst"));
        QDir().mkpath(burst);
        for (int i = 0; i < 10; ++i)
            encodeCapture(raw, {1800, 0.72, burst});
        const QStringList files = QDir(burst).entryList(QDir::Files);
        QCOMPARE(files.size(), 10);
        for (const QString &name : files)
            QVERIFY2(readJpeg(QDir(burst).filePath(name)), qPrintable(name));
    }

    void capturesFolderFollowsTheDesktop()
    {
        const QString config = tmp.filePath(QStringLiteral("config"));
        QDir().mkpath(config);
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        dirs.close();
        QCOMPARE(capturesFolder(), tmp.filePath(QStringLiteral("Bilder/Orvel")));
        QVERIFY(QFileInfo(capturesFolder()).isDir());
        QFile::remove(config + QStringLiteral("/user-dirs.dirs"));
        QCOMPARE(capturesFolder(), tmp.filePath(QStringLiteral("Pictures/Orvel")));
    }

    // Each destination pixel is the mean of exactly the source area it covers.
    void areaAverage()
    {
        // 3 -> 2: [0, 90, 180] gives (0 + 90/2) / 1.5 and (90/2 + 180) / 1.5.
        const std::uint8_t row[9] = {0, 0, 0, 90, 90, 90, 180, 180, 180};
        AreaScaler a(3, 1, 2, 1);
        a.addRow(row);
        QVERIFY(a.finished());
        QCOMPARE(int(a.pixels()[0]), 30);
        QCOMPARE(int(a.pixels()[3]), 150);

        // 4x4 checkerboard of 0/255 pixels -> 2x2 of mid grey; rows stream in.
        AreaScaler b(4, 4, 2, 2);
        for (int y = 0; y < 4; ++y) {
            std::uint8_t r[12];
            for (int x = 0; x < 4; ++x)
                std::fill_n(r + 3 * x, 3, std::uint8_t((x + y) % 2 ? 255 : 0));
            b.addRow(r);
        }
        for (int i = 0; i < 12; ++i)
            QCOMPARE(int(b.pixels()[i]), 128);

        // Vertical split: 3 rows of 0, 90, 180 -> 2 rows.
        AreaScaler c(1, 3, 1, 2);
        for (std::uint8_t v : {0, 90, 180}) {
            const std::uint8_t r[3] = {v, v, v};
            c.addRow(r);
        }
        QCOMPARE(int(c.pixels()[0]), 30);
        QCOMPARE(int(c.pixels()[3]), 150);
    }
};

QTEST_GUILESS_MAIN(CaptureEncoderTest)
#include "tst_captureencoder.moc"
