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
