// SPDX-License-Identifier: MIT
#include "platform/x11/X11ScreenGrabber.h"

#include <QtTest>

using orvel::X11PixelFormat;
// Converts hand-written rows of server pixels with X11PixelFormat::toRgb and compares the result
// byte for byte with the expected red, green, blue triples. A table row holds a format and two
// byte lists; the test works out the pixel count from the input, so that input must be a whole
// number of pixels. No display is opened. The metatype declaration lets a format travel through
// the table as a column.
Q_DECLARE_METATYPE(X11PixelFormat)

namespace {

// The masks apply to the pixel's value once its bytes are put together in the order msbFirst
// gives, not to the bytes as they lie in memory.
X11PixelFormat format(int bpp, bool msbFirst, uint32_t r, uint32_t g, uint32_t b)
{
    return {bpp, msbFirst, r, g, b};
}

// Takes ints so that values above 127 can be written as plain hex; the cast keeps the low eight
// bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

} // namespace

// Server pixels of every layout a desktop may hand out become the same RGB.
class TestX11PixelFormat : public QObject {
    Q_OBJECT

private slots:
    void toRgb_data()
    {
        QTest::addColumn<X11PixelFormat>("format");
        QTest::addColumn<QByteArray>("pixels");
        QTest::addColumn<QByteArray>("rgb");
        QTest::newRow("xRGB 32, little-endian")
            << format(32, false, 0xff0000, 0xff00, 0xff) << bytes({0x33, 0x22, 0x11, 0x99, 0xff, 0xff, 0xff, 0})
            << bytes({0x11, 0x22, 0x33, 0xff, 0xff, 0xff});
        // Nine pixels: two blocks of four, then one alone.
        QTest::newRow("xRGB 32, little-endian, a row of nine")
            << format(32, false, 0xff0000, 0xff00, 0xff) << bytes({0x70, 0x40, 0x10, 0xa0, 0x71, 0x41, 0x11, 0xa1, 0x72, 0x42, 0x12, 0xa2, 0x73, 0x43, 0x13, 0xa3, 0x74, 0x44, 0x14, 0xa4, 0x75, 0x45, 0x15, 0xa5, 0x76, 0x46, 0x16, 0xa6, 0x77, 0x47, 0x17, 0xa7, 0x78, 0x48, 0x18, 0xa8})
            << bytes({0x10, 0x40, 0x70, 0x11, 0x41, 0x71, 0x12, 0x42, 0x72, 0x13, 0x43, 0x73, 0x14, 0x44, 0x74, 0x15, 0x45, 0x75, 0x16, 0x46, 0x76, 0x17, 0x47, 0x77, 0x18, 0x48, 0x78});
        // The same masks as the little-endian rows, with the bytes turned round: 99 11 22 33 reads
        // as 0x99112233, so red is 0x11 and the unused top byte 0x99 must not leak into the
        // result.
        QTest::newRow("xRGB 32, big-endian")
            << format(32, true, 0xff0000, 0xff00, 0xff) << bytes({0x99, 0x11, 0x22, 0x33})
            << bytes({0x11, 0x22, 0x33});
        QTest::newRow("xBGR 32") << format(32, false, 0xff, 0xff00, 0xff0000) << bytes({0x11, 0x22, 0x33, 0})
                                 << bytes({0x11, 0x22, 0x33});
        // The pixel reads as 0x3ff80003. Ten bits become eight by dropping the low two: 0x200
        // gives 0x80, and 0x003 gives 0.
        QTest::newRow("30-bit colour keeps the high bits")
            << format(32, false, 0x3ff00000, 0xffc00, 0x3ff)
            // red 0x3ff, green 0x200, blue 0x003
            << bytes({0x03, 0x00, 0xf8, 0x3f}) << bytes({0xff, 0x80, 0x00});
        QTest::newRow("RGB 24, packed") << format(24, false, 0xff0000, 0xff00, 0xff)
                                        << bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44})
                                        << bytes({0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
        // The last pixel is 0x8410: red 16 of 31, green 32 of 63, blue 16 of 31. Scaled to 255
        // these are 131.6, 129.5 and 131.6, hence 132, 130, 132; cutting off the fraction would
        // fail here.
        QTest::newRow("RGB 565: full channels reach 255, halves round")
            << format(16, false, 0xf800, 0x07e0, 0x001f) << bytes({0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00, 0x10, 0x84})
            << bytes({0xff, 0, 0, 0, 0xff, 0, 0, 0, 0xff, 132, 130, 132});
        QTest::newRow("RGB 555, big-endian") << format(16, true, 0x7c00, 0x03e0, 0x001f)
                                             << bytes({0x7c, 0x00, 0x00, 0x1f}) << bytes({0xff, 0, 0, 0, 0, 0xff});
    }
    void toRgb()
    {
        QFETCH(X11PixelFormat, format);
        QFETCH(QByteArray, pixels);
        QFETCH(QByteArray, rgb);
        const int width = int(pixels.size()) / (format.bitsPerPixel / 8);
        // Filled with a value that no expected row contains, so a byte toRgb leaves unwritten
        // shows up as 5a.
        QByteArray got(width * 3, '\x5a');
        format.toRgb(reinterpret_cast<const uint8_t *>(pixels.constData()), width, reinterpret_cast<uint8_t *>(got.data()));
        QCOMPARE(got.toHex(' '), rgb.toHex(' '));
    }
};

QTEST_GUILESS_MAIN(TestX11PixelFormat)
#include "tst_x11pixelformat.moc"
