// SPDX-License-Identifier: MIT
#include "DetailedPicture.h"

#include "capture/CaptureEncoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <turbojpeg.h>

#include <memory>
#include <optional>
#include <vector>

using namespace orvel;

namespace {

struct TjDestroy {
    void operator()(void *h) const { tjDestroy(h); }
};

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

std::optional<Decoded> decodeJpeg(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    std::unique_ptr<void, TjDestroy> tj(tjInitDecompress());
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    Decoded out;
    int subsampling = 0, colorspace = 0;
    if (!tj || tjDecompressHeader3(tj.get(), bytes, data.size(), &out.width, &out.height, &subsampling, &colorspace))
        return std::nullopt;
    out.rgb.resize(std::size_t(out.width) * out.height * 3);
    if (tjDecompress2(tj.get(), bytes, data.size(), out.rgb.data(), out.width, 0, out.height, TJPF_RGB, 0))
        return std::nullopt;
    return out;
}

} // namespace

// The JPEG's entropy coding may change for a smaller file, but never what the
// user sees: the same picture at the same quality must decode to the same
// pixels as the files in data/, which the encoder wrote with libjpeg-turbo's
// standard Huffman tables.
class EncoderPixelsTest : public QObject {
    Q_OBJECT
    QTemporaryDir tmp;

private slots:
    void samePixelsAsStandardTables_data()
    {
        QTest::addColumn<double>("quality");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("default quality") << 0.72 << "detailed-171x109-q72.jpg";
        QTest::newRow("low quality") << 0.4 << "detailed-171x109-q40.jpg";
        // From 96 on, libjpeg-turbo's compressor switches to the accurate DCT.
        QTest::newRow("quality past the accurate-DCT switch") << 0.97 << "detailed-171x109-q97.jpg";
    }
    void samePixelsAsStandardTables()
    {
        QFETCH(double, quality);
        QFETCH(QString, fixture);
        const QString raw = tmp.filePath(QStringLiteral("detailed.png"));
        QVERIFY(detailedPicture(171, 109).save(raw, "PNG"));
        const QString folder = tmp.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        // A longest side above the picture's: the encoder gets the pixels unscaled.
        const CaptureResult result = encodeCapture(raw, {2000, quality, folder});
        QVERIFY(!result.wasResized);

        const QString reference = QStringLiteral(ORVEL_ENCODER_FIXTURES "/") + fixture;
        const auto want = decodeJpeg(reference);
        const auto got = decodeJpeg(result.fileURL.toLocalFile());
        QVERIFY(want);
        QVERIFY(got);
        QCOMPARE(got->width, want->width);
        QCOMPARE(got->height, want->height);
        for (std::size_t i = 0; i < want->rgb.size(); ++i) {
            if (got->rgb[i] != want->rgb[i])
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) channel %3: %4, want %5")
                                     .arg(i / 3 % want->width).arg(i / 3 / want->width).arg(i % 3)
                                     .arg(got->rgb[i]).arg(want->rgb[i])));
        }
        // Tables fitted to the picture are what makes the file smaller.
        QVERIFY2(result.bytes < QFileInfo(reference).size(),
                 qPrintable(QStringLiteral("%1 bytes, standard tables %2").arg(result.bytes).arg(QFileInfo(reference).size())));
    }
};

QTEST_GUILESS_MAIN(EncoderPixelsTest)
#include "tst_encoderpixels.moc"
