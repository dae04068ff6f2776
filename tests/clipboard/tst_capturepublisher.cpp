// SPDX-License-Identifier: MIT
#include "capture/CapturePublisher.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "platform/fake/FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace orvel;

// What a reader of each offered type gets, with the forms a clipboard manager is offered marked.
struct Offer {
    QString type;
    QByteArray bytes;
    bool keep = true;
    bool operator==(const Offer &) const = default;
};
using Offers = QList<Offer>;
Q_DECLARE_METATYPE(Offers)

namespace QTest {
template <>
char *toString(const Offers &offers)
{
    QByteArray text;
    for (const Offer &o : offers)
        text += o.type.toUtf8() + (o.keep ? "" : " (not kept)") + ": " +
                (o.bytes.size() > 200 ? o.bytes.left(200).toPercentEncoding() + "..." : o.bytes.toPercentEncoding()) + "\n";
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

    Offers offers() const
    {
        Offers out;
        for (const ClipboardFormat &f : fake->board.formats)
            out << Offer{f.type, fake->board.read(f.type).value_or(QByteArray()), f.keep};
        return out;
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
        fake->board.made = 0;
    }

    void formatsByMode_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<Offers>("expected");

        const QByteArray uri = "file://" + root.path().toUtf8() +
                               "/Ann%20Lee/Bilder%20%C3%BC/Orvel/orvel-20261214-213045.jpg";
        // A file manager's own copy: the file, and no text to type into a field.
        const Offers file{{QStringLiteral("text/uri-list"), uri + "\r\n"},
                          {QStringLiteral("x-special/gnome-copied-files"), "copy\n" + uri}};
        // Unquoted, unencoded, one space and no line break after it.
        const QByteArray text = root.path().toUtf8() + "/Ann Lee/Bilder \xC3\xBC/Orvel/orvel-20261214-213045.jpg ";
        const Offers path{{QStringLiteral("text/plain;charset=utf-8"), text}, {QStringLiteral("text/plain"), text}};

        QTest::newRow("file") << "fileURL" << true << file;
        QTest::newRow("file, removed since") << "fileURL" << false << file;
        // These bytes are no picture a decoder takes: the PNG form has nothing to give.
        QTest::newRow("jpeg") << "imageJPEG" << true
                              << Offers{{QStringLiteral("image/jpeg"), jpeg, false}, {QStringLiteral("image/png"), {}, true}};
        QTest::newRow("jpeg, removed since: cleared and empty") << "imageJPEG" << false << Offers{};
        QTest::newRow("path") << "path" << true << path;
        QTest::newRow("path, removed since") << "path" << false << path;
    }

    void formatsByMode()
    {
        QFETCH(QString, mode);
        QFETCH(bool, fileExists);
        QFETCH(Offers, expected);
        setMode(mode);
        if (!fileExists)
            QVERIFY(QFile::remove(stored));

        publishCapture(resultFor(stored));

        QCOMPARE(fake->board.clears, 1);
        QCOMPARE(offers(), expected);
    }

    // Copy again reads the mode when it is chosen: the same capture comes back
    // in each new form, with nothing of the previous one left.
    void copyAgainFollowsTheModeSwitch()
    {
        const CaptureResult last = resultFor(stored);
        setMode(QStringLiteral("fileURL"));
        publishCapture(last);
        QCOMPARE(fake->board.formats.front().type, QStringLiteral("text/uri-list"));

        setMode(QStringLiteral("path"));
        publishCapture(last);
        const Offers text{{QStringLiteral("text/plain;charset=utf-8"), (stored + ' ').toUtf8()},
                          {QStringLiteral("text/plain"), (stored + ' ').toUtf8()}};
        QCOMPARE(offers(), text);

        setMode(QStringLiteral("imageJPEG"));
        publishCapture(last);
        QCOMPARE(fake->board.formats.front().type, QStringLiteral("image/jpeg"));
        QCOMPARE(fake->board.read(QStringLiteral("image/jpeg")), std::optional(jpeg));
        QCOMPARE(fake->board.clears, 3);
    }

    // The PNG is made from the stored JPEG only when a reader asks, once, and
    // holds the pixels a JPEG decoder shows of that file.
    void pictureAsPngOnRequest()
    {
        QImage photo(601, 333, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255));
        QVERIFY(photo.save(stored, "JPEG", 72));
        setMode(QStringLiteral("imageJPEG"));
        publishCapture(resultFor(stored));
        QCOMPARE(fake->board.made, 0);

        const QByteArray png = fake->board.read(QStringLiteral("image/png")).value_or(QByteArray());
        QVERIFY(png.startsWith("\x89PNG"));
        fake->board.read(QStringLiteral("image/png"));
        QCOMPARE(fake->board.made, 1);

        const QImage fromPng = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
        const QImage fromJpeg = QImage(stored, "JPEG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(fromPng.size(), QSize(601, 333));
        int worst = 0;
        for (int y = 0; y < fromPng.height(); ++y)
            for (int x = 0; x < fromPng.width(); ++x) {
                const QRgb a = fromPng.pixel(x, y), b = fromJpeg.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b))});
            }
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }
};

QTEST_GUILESS_MAIN(CapturePublisherTest)
#include "tst_capturepublisher.moc"
