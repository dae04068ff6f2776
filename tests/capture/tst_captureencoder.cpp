// SPDX-License-Identifier: MIT
#include "PngFixture.h"

#include "capture/AreaScaler.h"
#include "capture/CaptureEncoder.h"
#include "capture/CaptureError.h"
#include "capture/CaptureStorage.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <turbojpeg.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace orvel;

namespace {

// A subsampling of -1 matches no real chroma layout, so a field that was never filled in cannot
// pass for 4:2:0.
struct JpegInfo {
    int width = 0, height = 0, subsampling = -1;
};

// Reads the size and chroma layout from the JPEG header without decompressing the pixels. An
// unopened file and data the codec rejects both come back as nullopt.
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
    // The handle is released before the result is checked, so the failure return does not leak it.
    tjDestroy(h);
    if (rc != 0)
        return std::nullopt;
    return info;
}

// Turns the exception into a value that QCOMPARE can check. Kind(-1) means nothing was thrown and
// differs from the kinds the tests expect, so an unexpected success shows up as a mismatch. Other
// exception types pass through to the caller.
CaptureError::Kind encodeError(const QString &raw, const EncodeSettings &s)
{
    try {
        encodeCapture(raw, s);
    } catch (const CaptureError &e) {
        return e.kind();
    }
    return CaptureError::Kind(-1);
}

// A PNG signature and header claiming the given size, with no pixels.
QByteArray pngHeaderOnly(quint32 width, quint32 height, bool interlaced)
{
    // CRC-32 as PNG defines it, computed bit by bit: start from all ones, shift right with the
    // reflected polynomial, invert at the end. The checksum has to be right, or a decoder could
    // reject the file for damage and the claimed size would not be what is tested.
    const auto crc = [](const QByteArray &bytes) {
        quint32 c = 0xffffffffu;
        for (const char byte : bytes) {
            // The cast matters where char is signed: a byte of 0x80 or above would be
            // sign-extended and would flip the upper 24 bits of the register too.
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xffffffffu;
    };
    // PNG stores integers with the most significant byte first: 16384 (0x4000) becomes 00 00 40
    // 00.
    const auto be32 = [](quint32 v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    // Lays out a chunk as length, type, data, checksum. The length counts the data alone, while
    // the checksum covers type and data together.
    const auto chunk = [&](const char *type, const QByteArray &data) {
        const QByteArray body = QByteArray(type) + data;
        return be32(quint32(data.size())) + body + be32(crc(body));
    };
    // IHDR data must be exactly 13 bytes: two 4-byte sizes and the five single bytes added below.
    QByteArray ihdr = be32(width) + be32(height);
    ihdr += char(8);                       // bit depth
    ihdr += char(2);                       // truecolour
    ihdr += char(0);                       // deflate
    ihdr += char(0);                       // adaptive filtering
    ihdr += char(interlaced ? 1 : 0);      // Adam7
    // Signature (8 bytes), IHDR (25) and IEND (12) make 45 bytes whatever size is claimed, so
    // memory use beyond that can only come from believing the header.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IEND", {});
}

// What the process's data segment holds now (VmData), in bytes.
quint64 dataSegmentBytes()
{
    // Returns 0 when the file cannot be opened or has no VmData line; the limit built on this
    // value is then just the fixed headroom.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The label is 7 characters long and the number after it is in kB: "VmData: 2048 kB" gives
    // 2048 * 1024 = 2097152.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmData:"))
            return line.mid(7).trimmed().split(' ').first().toULongLong() * 1024;
    return 0;
}

// A source picture with the given content: "noise" (every sample unrelated to
// its neighbours), "checker" (1-pixel 0/255 alternation, the hardest case for
// rounded weights), "white" (all 255: weights adding up to more than one
// would wrap), "screenlike" (the PNG fixture's gradients and hard edges).
std::vector<std::uint8_t> scalerSource(const QString &pattern, int width, int height)
{
    std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
    // A fixed seed makes the noise the same on each run, so a failing sample can be reproduced.
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t *p = rgb.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
            if (pattern == QLatin1String("screenlike")) {
                // Red runs from 0 at the left edge to 255 at the right, green likewise from top to
                // bottom. The max() keeps a one-pixel side from dividing by zero; the only
                // coordinate there is 0, so the sample is 0.
                p[0] = std::uint8_t(x * 255 / std::max(1, width - 1));
                p[1] = std::uint8_t(y * 255 / std::max(1, height - 1));
                // Blue forms 16-pixel squares of 40 and 200, which gives the hard edges.
                p[2] = ((x / 16 + y / 16) % 2) ? 200 : 40;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                if (pattern == QLatin1String("noise")) {
                    // A linear congruential generator that relies on unsigned wrap-around. The
                    // sample comes from bits 23 to 30, because the low bits of such a generator
                    // repeat after short periods.
                    seed = seed * 1103515245u + 12345u;
                    p[c] = std::uint8_t(seed >> 23);
                } else if (pattern == QLatin1String("checker")) {
                    // Adding the channel number sets green opposite to red and blue: pixel (0, 0)
                    // is 0, 255, 0 and its right neighbour 255, 0, 255. Mixing up channels would
                    // therefore change the result.
                    p[c] = (x + y + c) % 2 ? 255 : 0;
                } else {
                    // Any pattern name not matched above also ends up here as white.
                    p[c] = 255;
                }
            }
        }
    }
    return rgb;
}

// The area average computed the slow, obvious way in double precision: each
// destination pixel is the mean of the source rectangle it covers, partial
// source pixels weighted by the part of them inside it.
std::vector<double> exactAreaAverage(const std::vector<std::uint8_t> &src, int sw, int sh, int dw, int dh)
{
    std::vector<double> out(std::size_t(dw) * std::size_t(dh) * 3);
    // Source pixels per destination pixel on each axis, 1.5 for 3 -> 2. They need not be whole
    // numbers.
    const double sx = double(sw) / dw, sy = double(sh) / dh;
    for (int Y = 0; Y < dh; ++Y) {
        const double y0 = Y * sy, y1 = (Y + 1) * sy;
        for (int X = 0; X < dw; ++X) {
            const double x0 = X * sx, x1 = (X + 1) * sx;
            double sum[3] = {0, 0, 0};
            // Starts at the first row the rectangle touches. The y < sh bound is needed as well as
            // y < y1, since rounding can put y1 slightly past the last row and the read would then
            // leave the buffer.
            for (int y = int(y0); y < sh && y < y1; ++y) {
                // Height of the overlap between source row y and the rectangle. For 3 -> 2,
                // destination row 1 covers 1.5 to 3, so source row 1 weighs 0.5 and row 2 weighs
                // 1.
                const double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
                for (int x = int(x0); x < sw && x < x1; ++x) {
                    const double w = wy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
                    const std::uint8_t *p = src.data() + (std::size_t(y) * std::size_t(sw) + std::size_t(x)) * 3;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += w * p[c];
                }
            }
            // The weights add up to the covered area sx * sy, so dividing by it gives a mean: an
            // all-white source stays at 255.
            for (int c = 0; c < 3; ++c)
                out[(std::size_t(Y) * std::size_t(dw) + std::size_t(X)) * 3 + std::size_t(c)] = sum[c] / (sx * sy);
        }
    }
    return out;
}

} // namespace

// The tests share one temporary directory, the process environment and the settings store. Inputs
// are written straight into the directory under names that differ between tests, and most encodes
// go to folder(). A test that changes a setting, a resource limit or the desktop's folder file
// puts it back, because later tests run in the same process.
class CaptureEncoderTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

    QString folder() const { return tmp.filePath(QStringLiteral("captures")); }

private slots:
    void initTestCase()
    {
        QVERIFY(tmp.isValid());
        // Must exist beforehand: an explicitly given folder is not created by the encoder, as the
        // "missing" row of unwritableFolderIsEncodeFailure shows.
        QDir().mkpath(folder());
        // Both variables are set before a test touches the settings or the default captures
        // folder, so that these resolve inside the temporary directory and not in the home of
        // whoever runs the tests.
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
        // The factor is 1800 / 2880 = 0.625, and 1800 * 0.625 = 1125.
        QTest::newRow("reference screen") << 2880 << 1800 << 1800 << 1800 << 1125 << true;
        QTest::newRow("smaller than the bound") << 1600 << 1000 << 1800 << 1600 << 1000 << false;
        // Only a side longer than the bound causes scaling; an equal one leaves the picture as it
        // is and wasResized false.
        QTest::newRow("longest side equal to the bound") << 1800 << 900 << 1800 << 1800 << 900 << false;
        // The bound applies to the longer side, here the height: 1000 becomes 400, and 500 follows
        // to 200.
        QTest::newRow("portrait") << 500 << 1000 << 400 << 200 << 400 << true;
        // 1080 * 1000 / 1920 = 562.5, which has to become 563.
        QTest::newRow("short side rounds, not truncates") << 1920 << 1080 << 1000 << 1000 << 563 << true;
        // 1 * 400 / 3000 is about 0.13 and would round to no rows at all, so the short side is
        // held at 1.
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

        // The braces fill the longest side, the quality and the target folder, in that order. With
        // settings passed in, the stored ones play no part here.
        const CaptureResult r = encodeCapture(raw, {maxSide, 0.72, folder()});
        QCOMPARE(r.width, outW);
        QCOMPARE(r.height, outH);
        QCOMPARE(r.wasResized, resized);
        const QString path = r.fileURL.toLocalFile();
        QVERIFY(path.startsWith(folder() + QStringLiteral("/orvel-")));
        QVERIFY(path.endsWith(QStringLiteral(".jpg")));
        // The reported size must be that of the finished file on disk.
        QCOMPARE(r.bytes, QFileInfo(path).size());
        // The result's own width and height could agree with the table while the file differs, so
        // the size is read back from the JPEG as well.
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
        // Without explicit settings the encoder takes size, quality and folder from their stored
        // or default values. The 300 is raised to 400, so 1000x500 is halved and halved again in
        // area terms to 400x200, a factor of 0.4 on each side.
        const CaptureResult r = encodeCapture(raw);
        QCOMPARE(r.width, 400);
        QCOMPARE(r.height, 200);
        // No user-dirs.dirs file exists at this point, so the folder falls back to Pictures under
        // HOME.
        QVERIFY(r.fileURL.toLocalFile().startsWith(tmp.filePath(QStringLiteral("Pictures/Orvel/orvel-"))));

        // Quality goes to the codec as stored; out-of-range values are clamped there, not refused.
        for (double q : {1.4, -1.0}) {
            SettingsStore::standard().setValue(keys::quality, q);
            QVERIFY(encodeCapture(raw).bytes > 0);
        }
        // Removing the keys brings the registered defaults back for the tests that follow.
        SettingsStore::standard().remove(keys::maxSide);
        SettingsStore::standard().remove(keys::quality);
    }

    void qualityScale()
    {
        QCOMPARE(jpegQualityPercent(0.72), 72);
        // 71.5 percent rounds up to 72.
        QCOMPARE(jpegQualityPercent(0.715), 72);
        QCOMPARE(jpegQualityPercent(1.4), 100);
        QCOMPARE(jpegQualityPercent(-1), 1);
        // The scale ends at 1, not 0, so zero and negative qualities give the same percentage.
        QCOMPARE(jpegQualityPercent(0), 1);
    }

    void unreadableInputs_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty name: the file does not exist
        // Empty content tells the test to write no file, which leaves a path that leads nowhere.
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("not a picture") << QByteArray("this is not a png at all");
        // The explicit length is needed because the bytes contain NULs, where the constructor
        // would otherwise stop. The 20 bytes are the signature (8), the chunk length (4), the type
        // (4) and the width (4), so the data ends before the height.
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
        // Counted before and after, since a failed decode must not leave an empty or partial JPEG
        // behind.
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
        // Half of the file still holds the signature and the whole header, so the failure comes
        // only once the pixel data runs out.
        out.write(bytes.left(bytes.size() / 2));
        // Closing flushes the buffered bytes; the encoder opens the file by path and must find all
        // of them there.
        out.close();
        QCOMPARE(encodeError(cut, {1800, 0.72, folder()}), CaptureError::Kind::decodeFailed);
        // The same cut picture with scaling: 600 exceeds 400 but not 1800, so the two calls cover
        // the resized and the unresized path.
        QCOMPARE(encodeError(cut, {400, 0.72, folder()}), CaptureError::Kind::decodeFailed);
    }

    // The user learns which folder refused the capture and the system's reason.
    void unwritableFolderIsEncodeFailure_data()
    {
        QTest::addColumn<QString>("folder"); // under the test's folder
        QTest::addColumn<QString>("reason");
        // A folder under a plain file cannot exist, even for root.
        QTest::newRow("under a plain file") << QStringLiteral("blocker/Orvel") << QStringLiteral("Not a directory");
        // The parent folder is absent too, and the encoder reports that instead of creating the
        // path.
        QTest::newRow("missing") << QStringLiteral("gone/Orvel") << QStringLiteral("No such file or directory");
    }

    void unwritableFolderIsEncodeFailure()
    {
        // Inside this function the fetched name hides the folder() method; the value is the row's
        // path relative to the temporary directory.
        QFETCH(QString, folder);
        QFETCH(QString, reason);
        // An empty plain file where the first row's path needs a directory. It is written for both
        // rows, though only the first one runs into it.
        QFile b(tmp.filePath(QStringLiteral("blocker")));
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        const QString raw = tmp.filePath(QStringLiteral("ok.png"));
        QVERIFY(writePngFixture(raw, 64, 48));
        const QString target = tmp.filePath(folder);
        // Caught here and not through encodeError(), because the message has to be checked along
        // with the kind.
        try {
            encodeCapture(raw, {1800, 0.72, target});
            QFAIL("the capture cannot be stored there");
        } catch (const CaptureError &e) {
            QCOMPARE(e.kind(), CaptureError::Kind::encodeFailed);
            QCOMPARE(e.message(), QStringLiteral("Cannot save the capture in %1: %2.").arg(target, reason));
        }
    }

    // A raw file whose header claims more pixels than any screen has is
    // refused before anything is allocated for it: with room for a little
    // more than a real picture, decoding it fails cleanly instead of running
    // out of memory.
    void oversizedHeadersAreRefusedBeforeAllocating_data()
    {
        QTest::addColumn<quint32>("width");
        QTest::addColumn<quint32>("height");
        QTest::addColumn<bool>("interlaced");
        QTest::addColumn<int>("maxSide");
        // At three bytes per pixel this claims 16384 * 16384 * 3 bytes = 768 MiB, three times the
        // headroom the test allows.
        QTest::newRow("interlaced 16384x16384") << 16384u << 16384u << true << 1800;
        // A bound of 20000 is above both sides, so no scaling would be due and the full-size path
        // is taken.
        QTest::newRow("interlaced, kept at full size") << 16384u << 16384u << true << 20000;
        QTest::newRow("plain, kept at full size") << 16384u << 16384u << false << 20000;
        // 40000 * 100 * 3 is only 12 million bytes, which fits in the headroom; this row is about
        // the width, not about memory.
        QTest::newRow("wider than an X screen") << 40000u << 100u << true << 1800;
    }

    void oversizedHeadersAreRefusedBeforeAllocating()
    {
        QFETCH(quint32, width);
        QFETCH(quint32, height);
        QFETCH(bool, interlaced);
        QFETCH(int, maxSide);
        const QString raw = tmp.filePath(QStringLiteral("claims-%1x%2-%3.png").arg(width).arg(height).arg(interlaced));
        QFile f(raw);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(pngHeaderOnly(width, height, interlaced));
        f.close();

        rlimit before {};
        QVERIFY(::getrlimit(RLIMIT_DATA, &before) == 0);
        rlimit tight = before;
        // The limit applies to the whole data segment, so the 256 MiB of headroom is added to what
        // the process already holds. Only the soft limit is lowered: an unprivileged process could
        // not raise the hard one again.
        tight.rlim_cur = rlim_t(dataSegmentBytes() + (256ull << 20));
        QVERIFY(::setrlimit(RLIMIT_DATA, &tight) == 0);
        // Restores the limit on each way out, including the early returns inside the QtTest
        // macros; otherwise the remaining tests would run short of memory.
        auto restore = qScopeGuard([&before] { ::setrlimit(RLIMIT_DATA, &before); });
        // Stays at -1 if the encoder returns normally, which makes the comparison at the end fail.
        CaptureError::Kind kind = CaptureError::Kind(-1);
        try {
            encodeCapture(raw, {maxSide, 0.72, folder()});
        } catch (const CaptureError &e) {
            kind = e.kind();
        } catch (const std::bad_alloc &) {
            QFAIL("the decoder allocated for the claimed size");
        }
        QCOMPARE(kind, CaptureError::Kind::decodeFailed);
    }

    void fileNames()
    {
        const QDateTime when(QDate(2026, 12, 14), QTime(21, 30, 45));
        // Date and 24-hour time without separators and without an extension; createCaptureFile()
        // adds the ".jpg".
        QCOMPARE(captureFileName(when), QStringLiteral("orvel-20261214-213045"));
    }

    void sameSecondNeverReplacesAFile()
    {
        const QString dir = tmp.filePath(QStringLiteral("same-second"));
        QDir().mkpath(dir);
        QSet<QString> names;
        for (int i = 0; i < 10; ++i) {
            // The same base name is asked for ten times. The file comes back already created and
            // open, and the caller has to close the descriptor.
            const CreatedFile f = createCaptureFile(dir, QStringLiteral("orvel-20261214-213045"));
            QVERIFY(f.fd >= 0);
            ::write(f.fd, "x", 1);
            ::close(f.fd);
            names.insert(QFileInfo(f.path).fileName());
        }
        // A set drops duplicates, so ten entries mean ten different names. The first file has no
        // number and the second gets -2, which makes the tenth -10.
        QCOMPARE(names.size(), 10);
        QVERIFY(names.contains(QStringLiteral("orvel-20261214-213045.jpg")));
        QVERIFY(names.contains(QStringLiteral("orvel-20261214-213045-2.jpg")));
        QVERIFY(names.contains(QStringLiteral("orvel-20261214-213045-10.jpg")));

        // Ten real encodes in a row: ten files, each a whole JPEG.
        const QString raw = tmp.filePath(QStringLiteral("burst.png"));
        QVERIFY(writePngFixture(raw, 320, 200));
        const QString burst = tmp.filePath(QStringLiteral("burst"));
        QDir().mkpath(burst);
        // Encodes that fall in the same second start from the same name, so this loop goes through
        // the numbering above with real output.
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
        // $HOME is written literally into the file; capturesFolder() has to expand it with the
        // value set in initTestCase().
        dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        dirs.close();
        QCOMPARE(capturesFolder(), tmp.filePath(QStringLiteral("Bilder/Orvel")));
        // Unlike a folder passed in the settings, the default one is created on demand.
        QVERIFY(QFileInfo(capturesFolder()).isDir());
        // With the file gone the next call must fall back to Pictures, so the location is looked
        // up afresh and not remembered from the first call.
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
        // Samples are interleaved RGB, so indexes 0 and 3 are the red values of the first and
        // second pixel.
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
        // Each 2x2 block holds two 0s and two 255s; the mean of 127.5 rounds up to 128.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(int(b.pixels()[i]), 128);

        // Vertical split: 3 rows of 0, 90, 180 -> 2 rows.
        AreaScaler c(1, 3, 1, 2);
        for (std::uint8_t v : {0, 90, 180}) {
            const std::uint8_t r[3] = {v, v, v};
            c.addRow(r);
        }
        // The output is one pixel wide, so index 3 is the start of the second row. The weights are
        // those of the 3 -> 2 row above, applied downwards.
        QCOMPARE(int(c.pixels()[0]), 30);
        QCOMPARE(int(c.pixels()[3]), 150);
    }

    // Against the exact average, on the ratios and shapes where fixed-point
    // weights and the fixed tap count could go wrong.
    void areaAverageMatchesExactAverage_data()
    {
        QTest::addColumn<int>("srcW");
        QTest::addColumn<int>("srcH");
        QTest::addColumn<int>("dstW");
        QTest::addColumn<int>("dstH");
        QTest::addColumn<QString>("pattern");
        const QStringList patterns{QStringLiteral("noise"), QStringLiteral("checker"), QStringLiteral("white"),
                                   QStringLiteral("screenlike")};
        struct Case {
            const char *name;
            int sw, sh, dw, dh;
        };
        // Fifteen shapes, each combined with the four patterns, make 60 rows. The equal sizes
        // matter because one or both axes then have a ratio of 1, and the strips because an axis
        // is a single pixel.
        const Case cases[] = {
            {"3:2 fractional", 3, 3, 2, 2},
            {"7x10 -> 3x7 fractional", 7, 10, 3, 7},
            {"2.5:1, four columns per pixel", 25, 25, 10, 10},
            {"100x37 -> 71x29 fractional", 100, 37, 71, 29},
            {"large ratio, many taps", 500, 301, 7, 5},
            {"1-pixel-wide strip", 1, 50, 1, 17},
            {"1-pixel-high strip", 50, 1, 17, 1},
            {"strip to one pixel", 64, 1, 1, 1},
            {"single pixel", 1, 1, 1, 1},
            {"equal sizes", 17, 9, 17, 9},
            {"equal width only", 40, 30, 40, 11},
            {"equal height only", 40, 30, 13, 30},
            {"odd sizes", 33, 21, 17, 11},
            {"odd, long rows", 999, 7, 500, 3},
            {"reference screen", 2880, 1800, 1800, 1125},
        };
        for (const Case &c : cases)
            for (const QString &pattern : patterns)
                QTest::addRow("%s, %s", c.name, qPrintable(pattern)) << c.sw << c.sh << c.dw << c.dh << pattern;
    }

    void areaAverageMatchesExactAverage()
    {
        QFETCH(int, srcW);
        QFETCH(int, srcH);
        QFETCH(int, dstW);
        QFETCH(int, dstH);
        QFETCH(QString, pattern);
        const std::vector<std::uint8_t> src = scalerSource(pattern, srcW, srcH);
        const std::vector<double> exact = exactAreaAverage(src, srcW, srcH, dstW, dstH);

        // Fed through one reused row buffer, as the decoder hands rows over.
        AreaScaler scaler(srcW, srcH, dstW, dstH);
        const std::size_t rowBytes = std::size_t(srcW) * 3;
        std::vector<std::uint8_t> row(rowBytes);
        for (int y = 0; y < srcH; ++y) {
            // finished() must stay false until the last source row has gone in and be true right
            // after it.
            QVERIFY(!scaler.finished());
            // Overwriting one buffer catches a scaler that keeps a pointer to an earlier row
            // instead of using it up during addRow().
            std::copy_n(src.data() + std::size_t(y) * rowBytes, rowBytes, row.data());
            scaler.addRow(row.data());
        }
        QVERIFY(scaler.finished());
        QCOMPARE(scaler.width(), dstW);
        QCOMPARE(scaler.height(), dstH);

        long maxDiff = 0;
        std::size_t worst = 0;
        for (std::size_t i = 0; i < exact.size(); ++i) {
            // Both values are widened to signed long, so that a result below the exact one gives a
            // negative difference and does not wrap.
            const long diff = std::labs(long(scaler.pixels()[i]) - std::lround(exact[i]));
            if (diff > maxDiff) {
                maxDiff = diff;
                worst = i;
            }
        }
        // One step of difference is allowed for fixed-point rounding. A reported sample i belongs
        // to pixel i / 3, counted row by row, and channel i % 3.
        QVERIFY2(maxDiff <= 1, qPrintable(QStringLiteral("sample %1: %2, exact %3")
                                              .arg(worst)
                                              .arg(scaler.pixels()[worst])
                                              .arg(exact[worst])));
    }
};

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(CaptureEncoderTest)
#include "tst_captureencoder.moc"
