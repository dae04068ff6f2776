// SPDX-License-Identifier: MIT
#include "DecodedPng.h"
#include "PngWriter.h"

#include <QtTest>

#include <csignal>
#include <vector>

#include <sys/resource.h>

namespace {

// Each byte depends on its place, so a byte lost, repeated or moved across a
// block or chunk boundary shows up as a wrong pixel.
Rgb busyPattern(int x, int y)
{
    const unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
    return {uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(x + 3 * y)};
}

// Caps the size of files this process writes, as a full disk would; writes
// past it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousAction_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousAction_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous_{};
    void (*previousAction_)(int) = SIG_DFL;
};

} // namespace

// The stored PNG the capture tool hands over, read back by libspng, which
// rejects a wrong chunk CRC or zlib Adler-32.
class TestPngWriter : public QObject {
    Q_OBJECT

private slots:
    void readsBackExactly_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // A stored deflate block holds at most 65535 bytes; each row is 3 * width + 1.
        QTest::newRow("one pixel") << 1 << 1;
        QTest::newRow("rows of 85 bytes filling one block exactly") << 28 << 771;
        QTest::newRow("rows of 85 bytes filling two blocks exactly") << 28 << 1542;
        QTest::newRow("tall and narrow: one byte past a block") << 1 << 16384;
        QTest::newRow("one row one byte longer than a block") << 21845 << 1;
        QTest::newRow("rows spanning several blocks") << 30000 << 3;
        QTest::newRow("rows straddling block ends") << 2880 << 40;
    }
    void readsBackExactly()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        std::vector<uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb c = busyPattern(x, y);
                uint8_t *p = &pixels[(std::size_t(y) * width + x) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
        QTemporaryDir dir;
        const QString path = dir.filePath("out.png");
        std::string why;
        const auto rows = [&](int y) { return pixels.data() + std::size_t(y) * std::size_t(width) * 3; };
        QVERIFY2(orvel::PngWriter::write(path.toStdString(), width, height, rows, why), why.c_str());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.png"});

        const auto png = DecodedPng::read(path);
        QVERIFY2(png, "libspng refused the file");
        QCOMPARE(png->width, width);
        QCOMPARE(png->height, height);
        const QString mismatch = firstMismatch(*png, 0, 0, busyPattern);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // Rows streamed in runs of any length, from buffers with padded rows,
    // make the same file as the picture handed over whole.
    void streamsTheSameFile_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("run");     // rows per addRows
        QTest::addColumn<int>("padding"); // bytes after each row in the buffer
        QTest::newRow("row by row") << 100 << 37 << 1 << 0;
        QTest::newRow("strips of 91 rows straddling block ends") << 2880 << 200 << 91 << 0;
        QTest::newRow("padded rows") << 333 << 64 << 10 << 4;
        QTest::newRow("all at once") << 28 << 1542 << 1542 << 0;
    }
    void streamsTheSameFile()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, run);
        QFETCH(int, padding);
        const std::size_t rowBytes = std::size_t(width) * 3, stride = rowBytes + padding;
        std::vector<uint8_t> pixels(stride * height, 0xee);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Rgb c = busyPattern(x, y);
                uint8_t *p = &pixels[stride * y + std::size_t(x) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        QTemporaryDir dir;
        std::string why;
        const QString whole = dir.filePath("whole.png"), streamed = dir.filePath("streamed.png");
        QVERIFY2(orvel::PngWriter::write(whole.toStdString(), width, height,
                                         [&](int y) { return pixels.data() + stride * y; }, why),
                 why.c_str());
        orvel::PngWriter png(streamed.toStdString(), width, height);
        for (int y = 0; y < height; y += run) {
            // Each run from a buffer of its own, refilled, as a strip is.
            std::vector<uint8_t> strip(pixels.begin() + stride * y,
                                       pixels.begin() + stride * std::min(height, y + run));
            QVERIFY(png.addRows(strip.data(), stride, std::min(run, height - y)));
            std::fill(strip.begin(), strip.end(), 0);
        }
        QVERIFY(!QFile::exists(streamed)); // not before it is finished
        QVERIFY2(png.finish(why), why.c_str());
        QFile a(whole), b(streamed);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() == b.readAll());
    }

    // A stream with the wrong number of rows makes no file.
    void refusesTheWrongRowCount_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("says");
        QTest::newRow("too few") << 9 << "ended after 9 of its 10 rows";
        QTest::newRow("too many") << 11 << "more rows than the picture has";
        QTest::newRow("none") << 0 << "ended after 0 of its 10 rows";
    }
    void refusesTheWrongRowCount()
    {
        QFETCH(int, given);
        QFETCH(QString, says);
        std::vector<uint8_t> rows(std::size_t(given) * 12 + 1, 0x40);
        QTemporaryDir dir;
        std::string why;
        {
            orvel::PngWriter png(dir.filePath("out.png").toStdString(), 4, 10);
            if (given > 0)
                png.addRows(rows.data(), 12, given);
            QVERIFY(!png.finish(why));
        }
        QVERIFY2(QString::fromStdString(why).contains(says), why.c_str());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }

    // A disk that fills up half way: the writes fail late, after the file exists.
    void leavesNothingWhenAWriteFails()
    {
        const int width = 2880, height = 400; // 3.3 MiB, past the limit below
        std::vector<uint8_t> pixels(std::size_t(width) * height * 3, 0x5a);
        QTemporaryDir dir;
        std::string why;
        bool written = false;
        {
            const FileSizeLimit limit(1 << 20);
            written = orvel::PngWriter::write(dir.filePath("out.png").toStdString(), width, height,
                                              [&](int y) { return pixels.data() + std::size_t(y) * width * 3; }, why);
        }
        QVERIFY(!written);
        QVERIFY2(QString::fromStdString(why).contains(QLatin1String("too large")), why.c_str());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestPngWriter)
#include "tst_pngwriter.moc"
