// SPDX-License-Identifier: MIT
// The X11 clipboard's own server, in this process, read by real X readers on
// connections and threads of their own: what each reader gets, how often the
// costly form is made, and what a MULTIPLE request is answered.
#include "SelectionReader.h"
#include "XvfbSession.h"

#include "capture/ClipboardPng.h"
#include "platform/x11/XcbClipboard.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>

#include <atomic>
#include <thread>

using namespace orvel;

namespace {

// A photo-like JPEG whose PNG is a few MB: noise keeps the encoders from
// compressing it away, so the PNG goes to readers piece by piece.
QByteArray makeJpeg()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QRandomGenerator noise(20270104);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x * 255 / image.width(), int(noise.bounded(256)), y * 255 / image.height());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// Runs each job on a thread of its own while this thread's event loop serves them.
bool runAtOnce(std::vector<std::function<void()>> jobs)
{
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (auto &job : jobs)
        threads.emplace_back([&done, job] {
            job();
            ++done;
        });
    const bool finished = QTest::qWaitFor([&] { return done == int(threads.size()); }, 60000);
    for (std::thread &t : threads)
        t.join(); // each reader gives up after its own patience
    return finished;
}

} // namespace

class ClipboardServingTest : public QObject {
    Q_OBJECT
    QByteArray jpeg;
    QByteArray png;
    std::atomic<int> made{0};

    // The picture mode's forms, the PNG made when asked for and counted.
    Clipboard::Formats picture()
    {
        return {{QStringLiteral("image/jpeg"), jpeg, {}, false},
                {QStringLiteral("image/png"), {}, [this] {
                     ++made;
                     return pngFromJpeg(jpeg);
                 }}};
    }

private slots:
    void initTestCase()
    {
        jpeg = makeJpeg();
        png = pngFromJpeg(jpeg);
        QVERIFY2(png.size() > 1024 * 1024, QByteArray::number(png.size()));
    }

    void pngMadeOnce_data()
    {
        QTest::addColumn<int>("atOnce");     // readers asking at the same time, each on its own connection
        QTest::addColumn<int>("rounds");     // times each of them asks again once it has it
        QTest::addColumn<int>("inMultiple"); // times one MULTIPLE request lists image/png besides
        QTest::newRow("one reader") << 1 << 1 << 0;
        QTest::newRow("one reader, five times") << 1 << 5 << 0;
        QTest::newRow("eight readers at once") << 8 << 1 << 0;
        QTest::newRow("eight readers, three times each") << 8 << 3 << 0;
        QTest::newRow("one MULTIPLE listing it four times") << 0 << 0 << 4;
        QTest::newRow("readers and a MULTIPLE at once") << 4 << 2 << 3;
    }
    void pngMadeOnce()
    {
        QFETCH(int, atOnce);
        QFETCH(int, rounds);
        QFETCH(int, inMultiple);
        XcbClipboard clipboard;
        made = 0;
        clipboard.setFormats(picture());
        QCOMPARE(made.load(), 0); // nobody asked yet

        std::atomic<int> got{0}, wrong{0};
        std::vector<std::function<void()>> readers;
        for (int r = 0; r < atOnce; ++r)
            readers.push_back([&, rounds] {
                SelectionReader reader;
                for (int i = 0; i < rounds; ++i)
                    ++(reader.read("image/png") == png ? got : wrong);
            });
        if (inMultiple > 0)
            readers.push_back([&, inMultiple] {
                SelectionReader reader;
                const auto answers = reader.readMultiple(QByteArrayList(inMultiple, "image/png") << "image/jpeg");
                if (!answers) {
                    ++wrong;
                    return;
                }
                for (int i = 0; i < inMultiple; ++i)
                    ++((*answers)[i] == png ? got : wrong);
                ++(answers->back() == jpeg ? got : wrong);
            });
        QVERIFY(runAtOnce(readers));
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(got.load(), atOnce * rounds + (inMultiple ? inMultiple + 1 : 0));
        QCOMPARE(made.load(), 1);
        // Each form given out is a read, as a paste would be.
        QCOMPARE(clipboard.contentReads(), std::uint64_t(got.load()));

        // New contents: their PNG is made anew, once.
        clipboard.setFormats(picture());
        QVERIFY(runAtOnce({[&] { ++(SelectionReader().read("image/png") == png ? got : wrong); },
                           [&] { ++(SelectionReader().read("image/png") == png ? got : wrong); }}));
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(made.load(), 2);
    }

    // ICCCM's answer to MULTIPLE: the list back, None in place of the
    // property of each pair refused; beyond the first 256 pairs, all are.
    // Only the pairs that gave out contents count as reads.
    void multipleAnswered_data()
    {
        QTest::addColumn<QByteArrayList>("targets");
        QTest::addColumn<int>("served"); // the first ones; the rest refused
        QTest::newRow("both forms") << QByteArrayList{"image/jpeg", "image/png"} << 2;
        QTest::newRow("an unknown target among them")
            << QByteArrayList{"image/jpeg", "text/x-nothing-here", "image/png"} << -1;
        QTest::newRow("300 pairs of TARGETS") << QByteArrayList(300, "TARGETS") << 256;
        QTest::newRow("the most that are served") << QByteArrayList(256, "TIMESTAMP") << 256;
    }
    void multipleAnswered()
    {
        QFETCH(QByteArrayList, targets);
        QFETCH(int, served);
        XcbClipboard clipboard;
        clipboard.setFormats(picture());
        std::optional<std::vector<std::optional<QByteArray>>> answers;
        QVERIFY(runAtOnce({[&] { answers = SelectionReader().readMultiple(targets); }}));
        QVERIFY(answers);
        QCOMPARE(int(answers->size()), targets.size());
        std::uint64_t contents = 0;
        for (int i = 0; i < targets.size(); ++i) {
            const bool known = !targets[i].startsWith("text/x-nothing");
            const bool expected = served < 0 ? known : i < served;
            contents += expected && targets[i].startsWith("image/");
            QVERIFY2(bool((*answers)[i]) == expected, qPrintable(QStringLiteral("pair %1").arg(i)));
            if (targets[i] == "image/png" && expected)
                QCOMPARE(*(*answers)[i], png);
            if (targets[i] == "image/jpeg" && expected)
                QCOMPARE(*(*answers)[i], jpeg);
        }
        // Asking which forms there are, or since when, reads nothing.
        QCOMPARE(clipboard.contentReads(), contents);
    }
};

int main(int argc, char **argv)
{
    XvfbSession x; // before the application, which connects to it
    if (!x.ok()) {
        qCritical("no X server: %s", qPrintable(x.error()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    ClipboardServingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboard_serving.moc"
