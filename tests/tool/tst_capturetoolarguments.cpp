// SPDX-License-Identifier: MIT
#include "CaptureToolArguments.h"

#include <QtTest>

using orvel::CaptureToolArguments;
using Region = CaptureToolArguments::Region;

// Checks the capture tool's command line parser directly, without starting a process or needing a
// display. Each data row holds an argument list, which toStd converts to the parser's string type.
// Accepted rows carry a complete expected result built by expect, window or area and compared as a
// whole; rejected rows must give no result but a reason. The declaration here lets the result type
// travel in a test data column.
Q_DECLARE_METATYPE(CaptureToolArguments)

namespace {

// Fields not set here keep their defaults, so the comparison also notices an option that changed
// something it should not.
CaptureToolArguments expect(Region region, const char *path, bool sound = true)
{
    CaptureToolArguments a;
    a.region = region;
    a.outputPath = path;
    a.sound = sound;
    return a;
}

// The path is fixed, so rows using this helper must pass /tmp/w.png.
CaptureToolArguments window(uint32_t id, bool withoutShadow, bool sound)
{
    CaptureToolArguments a = expect(Region::Window, "/tmp/w.png", sound);
    a.window = id;
    a.withoutShadow = withoutShadow;
    return a;
}

// Rows using this helper must pass /tmp/r.png.
CaptureToolArguments area(int x, int y, int w, int h, bool sound = true)
{
    CaptureToolArguments a = expect(Region::Area, "/tmp/r.png", sound);
    a.area = {x, y, w, h};
    return a;
}

std::vector<std::string> toStd(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

class TestCaptureToolArguments : public QObject {
    Q_OBJECT

private slots:
    void accepted_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<CaptureToolArguments>("want");
        QTest::newRow("path alone: whole screen, with sound")
            << QStringList{"/tmp/s.png"} << expect(Region::Screen, "/tmp/s.png");
        QTest::newRow("-x silences") << QStringList{"-x", "out.png"} << expect(Region::Screen, "out.png", false);
        QTest::newRow("window as the program passes it")
            << QStringList{"-l", "4321", "-o", "-x", "/tmp/w.png"} << window(4321, true, false);
        // 0x1c00007 is 29360135 in decimal. Sound stays on, as -x is not given.
        QTest::newRow("window in hex, options in any order")
            << QStringList{"-o", "-l", "0x1c00007", "/tmp/w.png"} << window(0x1c00007, true, true);
        QTest::newRow("area") << QStringList{"-R", "10,20,300,200", "/tmp/r.png"} << area(10, 20, 300, 200);
        // Only the origin may be negative, as for a monitor left of or above the primary one;
        // width and height must be positive.
        QTest::newRow("area with negative origin")
            << QStringList{"-R", "-1440,-180,1920,1080", "-x", "/tmp/r.png"} << area(-1440, -180, 1920, 1080, false);
    }
    void accepted()
    {
        QFETCH(QStringList, args);
        QFETCH(CaptureToolArguments, want);
        std::string why;
        const auto got = orvel::parseCaptureToolArguments(toStd(args), why);
        // Has to come before the result is dereferenced; on failure it prints the parser's reason.
        QVERIFY2(got, why.c_str());
        QVERIFY(*got == want);
    }

    void rejected_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("no path after the options") << QStringList{"-x"};
        // -l takes the next word as its value whatever it looks like, so no path is left.
        QTest::newRow("-l swallowed the path") << QStringList{"-l", "/tmp/w.png"};
        QTest::newRow("-R without its value") << QStringList{"-R", "/tmp/r.png"};
        QTest::newRow("-l not a number") << QStringList{"-l", "abc", "/tmp/w.png"};
        // X uses 0 for "no window", so it cannot name one.
        QTest::newRow("-l zero") << QStringList{"-l", "0", "/tmp/w.png"};
        QTest::newRow("-l negative") << QStringList{"-l", "-5", "/tmp/w.png"};
        // 4294967296 is 2^32, one more than the largest 32-bit id.
        QTest::newRow("-l beyond 32 bits") << QStringList{"-l", "4294967296", "/tmp/w.png"};
        QTest::newRow("-R three numbers") << QStringList{"-R", "1,2,3", "/tmp/r.png"};
        QTest::newRow("-R five numbers") << QStringList{"-R", "1,2,3,4,5", "/tmp/r.png"};
        QTest::newRow("-R empty field") << QStringList{"-R", "1,,3,4", "/tmp/r.png"};
        QTest::newRow("-R fraction") << QStringList{"-R", "1.5,2,3,4", "/tmp/r.png"};
        QTest::newRow("-R spaces") << QStringList{"-R", "1, 2,3,4", "/tmp/r.png"};
        QTest::newRow("-R trailing comma") << QStringList{"-R", "1,2,3,4,", "/tmp/r.png"};
        QTest::newRow("-R zero width") << QStringList{"-R", "1,2,0,4", "/tmp/r.png"};
        QTest::newRow("-R negative height") << QStringList{"-R", "1,2,3,-4", "/tmp/r.png"};
        // 99999999999 is above 2147483647, the largest 32-bit int; it must be refused, not
        // wrapped.
        QTest::newRow("-R overflowing int") << QStringList{"-R", "99999999999,2,3,4", "/tmp/r.png"};
        QTest::newRow("both -l and -R") << QStringList{"-l", "7", "-R", "1,2,3,4", "/tmp/x.png"};
        // Repeating an option is an error even with equal values.
        QTest::newRow("-R twice") << QStringList{"-R", "1,2,3,4", "-R", "1,2,3,4", "/tmp/x.png"};
        QTest::newRow("unknown flag") << QStringList{"-q", "/tmp/s.png"};
        // Only one word may stand outside the options, the output path.
        QTest::newRow("stray word") << QStringList{"extra", "/tmp/s.png"};
    }
    void rejected()
    {
        QFETCH(QStringList, args);
        std::string why;
        QVERIFY(!orvel::parseCaptureToolArguments(toStd(args), why));
        QVERIFY(!why.empty());
        // The reason has to fit on one line, since the tool's error output is a single line.
        QVERIFY(why.find('\n') == std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestCaptureToolArguments)
#include "tst_capturetoolarguments.moc"
