// SPDX-License-Identifier: MIT
// The clipboard served through data-control, read back by a native Wayland
// reader (wl-paste) on KWin and on sway. This process has no window and never
// has the keyboard focus, as Orvel most of the time: the selection must be
// set and served all the same.
#include "ReadToEnd.h"
#include "WaylandSession.h"
#include "platform/wayland/DataControlClipboard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

using orvel::Clipboard;
using orvel::ClipboardFormat;
using orvel::DataControlClipboard;

using Contents = QMap<QString, QByteArray>; // type, bytes
using Desktop = WaylandSession::Desktop;

namespace {

QStringList primaryFlag(bool primary) { return primary ? QStringList{QStringLiteral("--primary")} : QStringList(); }

Read paste(const QString &type, bool primary = false)
{
    return readToEnd(QStringLiteral("wl-paste"), primaryFlag(primary) + QStringList{QStringLiteral("--no-newline"),
                                                                                     QStringLiteral("--type"), type});
}

// The types on offer, sorted; empty when there are none or no selection.
QStringList offered(bool primary = false)
{
    const Read read =
        readToEnd(QStringLiteral("wl-paste"), primaryFlag(primary) + QStringList{QStringLiteral("--list-types")});
    QStringList types;
    if (read.exitCode == 0)
        for (const QByteArray &line : read.out.split('\n'))
            if (!line.isEmpty())
                types << QString::fromUtf8(line);
    types.sort();
    return types;
}

QByteArray noise(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

QString name(Desktop desktop) { return desktop == Desktop::kwin ? QStringLiteral("kwin") : QStringLiteral("sway"); }

const QByteArray uri = "file:///home/ana/Pictures%20and%20more/Orvel/orvel-20261214-213045.jpg";
// Not ASCII, so that the Latin-1 form differs from the UTF-8 ones.
const QString path = QStringLiteral("/home/ana/Pictures and more/Orvel/Été/orvel-20261214-213045.jpg ");

Clipboard::Formats pathForms()
{
    const QByteArray utf8 = path.toUtf8();
    return {{QStringLiteral("text/plain;charset=utf-8"), utf8}, {QStringLiteral("text/plain"), utf8}};
}

} // namespace

class WaylandClipboardTest : public QObject {
    Q_OBJECT
    // One desktop at a time, kept while consecutive rows use it; the
    // clipboard's connection goes before the desktop it talks to.
    std::unique_ptr<WaylandSession> session;
    std::unique_ptr<DataControlClipboard> clipboard;
    Desktop current = Desktop::kwin;
    QByteArray jpeg = noise(600 * 1024, 20261216);
    QByteArray png = noise(900 * 1024, 20261217);

    void on(Desktop desktop)
    {
        // A desktop that did not start is tried again, not taken for running.
        if (clipboard && current == desktop)
            return;
        clipboard.reset();
        session.reset();
        WaylandSession::Options options;
        options.desktop = desktop;
        session = std::make_unique<WaylandSession>(options);
        QVERIFY2(session->ok(), qPrintable(session->error()));
        current = desktop;
        clipboard = std::make_unique<DataControlClipboard>();
    }

    void addDesktopRows()
    {
        QTest::addColumn<Desktop>("desktop");
        for (Desktop d : {Desktop::kwin, Desktop::sway})
            QTest::newRow(qPrintable(name(d))) << d;
    }

private slots:
    void cleanupTestCase()
    {
        clipboard.reset();
        session.reset();
    }

    // What each paste mode publishes: everything offered, exactly, and what
    // a reader gets for each type. The picture's PNG is made at the first
    // request, once, however often it is read.
    void eachModeReadBack_data()
    {
        QTest::addColumn<Desktop>("desktop");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<Contents>("expected");
        const QByteArray utf8 = path.toUtf8();
        for (Desktop d : {Desktop::kwin, Desktop::sway}) {
            QTest::addRow("%s file", qPrintable(name(d)))
                << d << "file" << QStringList{"text/uri-list", "x-special/gnome-copied-files"}
                << Contents{{"text/uri-list", uri + "\r\n"}, {"x-special/gnome-copied-files", "copy\n" + uri}};
            QTest::addRow("%s picture", qPrintable(name(d)))
                << d << "picture" << QStringList{"image/jpeg", "image/png"}
                << Contents{{"image/jpeg", jpeg}, {"image/png", png}};
            QTest::addRow("%s path", qPrintable(name(d)))
                << d << "path" << QStringList{"STRING", "TEXT", "UTF8_STRING", "text/plain", "text/plain;charset=utf-8"}
                << Contents{{"text/plain;charset=utf-8", utf8},
                            {"text/plain", utf8},
                            {"UTF8_STRING", utf8},
                            {"TEXT", utf8},
                            {"STRING", path.toLatin1()}};
        }
    }
    void eachModeReadBack()
    {
        QFETCH(Desktop, desktop);
        QFETCH(QString, mode);
        QFETCH(QStringList, types);
        QFETCH(Contents, expected);
        on(desktop);
        if (QTest::currentTestFailed())
            return;
        auto made = std::make_shared<int>(0);
        Clipboard::Formats forms;
        if (mode == QLatin1String("file"))
            forms = {{"text/uri-list", uri + "\r\n"}, {"x-special/gnome-copied-files", "copy\n" + uri}};
        else if (mode == QLatin1String("picture"))
            forms = {{"image/jpeg", jpeg, {}, false},
                     {"image/png", {}, [made, png = png] { ++*made; return png; }, true}};
        else
            forms = pathForms();
        clipboard->setFormats(forms);

        QCOMPARE(offered(), types);
        QCOMPARE(*made, 0); // listing the types makes nothing
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const Read read = paste(it.key());
            QCOMPARE(read.exitCode, 0);
            QCOMPARE(read.out, it.value());
        }
        if (mode == QLatin1String("picture")) {
            QCOMPARE(paste(QStringLiteral("image/png")).out, png);
            QCOMPARE(*made, 1);
        }
    }

    // Emptied, not given up: nothing is offered, so a clipboard manager has
    // no empty selection to refill with older contents.
    void clearedOffersNothing_data() { addDesktopRows(); }
    void clearedOffersNothing()
    {
        QFETCH(Desktop, desktop);
        on(desktop);
        if (QTest::currentTestFailed())
            return;
        clipboard->setFormats(pathForms());
        QCOMPARE(paste(QStringLiteral("text/plain")).out, path.toUtf8());
        clipboard->clear();
        QCOMPARE(offered(), QStringList());
        QVERIFY(paste(QStringLiteral("text/plain")).out.isEmpty());
        QVERIFY(!clipboard->copyToPrimary());
    }

    // The same forms as the primary selection (a middle click's paste), and
    // gone from there at the next publication. KWin 5.27 keeps no primary
    // selection for data-control clients (it announces none on a new
    // device; wl-copy --primary gives up there too): that is reported.
    // KWin 6 keeps it.
    void primarySelection_data() { addDesktopRows(); }
    void primarySelection()
    {
        QFETCH(Desktop, desktop);
        on(desktop);
        if (QTest::currentTestFailed())
            return;
        const bool kept = desktop == Desktop::sway || session->plasma6();
        clipboard->setFormats(pathForms());
        QCOMPARE(clipboard->copyToPrimary(), kept);
        if (!kept)
            return;
        QCOMPARE(offered(true), offered(false));
        const Read read = paste(QStringLiteral("text/plain;charset=utf-8"), true);
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out, path.toUtf8());

        clipboard->setFormats({{"text/uri-list", uri + "\r\n"}});
        QCOMPARE(offered(true), QStringList());
        QCOMPARE(paste(QStringLiteral("text/uri-list")).out, uri + "\r\n");
    }

    // Far more than a pipe holds: the reader gets it whole.
    void largeFormArrivesWhole_data() { addDesktopRows(); }
    void largeFormArrivesWhole()
    {
        QFETCH(Desktop, desktop);
        on(desktop);
        if (QTest::currentTestFailed())
            return;
        const QByteArray large = noise(9 * 1024 * 1024 + 123, 7);
        clipboard->setFormats({{"image/jpeg", large}});
        const Read read = paste(QStringLiteral("image/jpeg"));
        QCOMPARE(read.exitCode, 0);
        QCOMPARE(read.out.size(), large.size());
        QVERIFY(read.out == large);
    }

    // A reader stuck in the middle of a large form does not stop others
    // being served; when it gives up and closes its end, the write that
    // finds the pipe broken must not end Orvel (SIGPIPE).
    void stuckThenClosedReaderHurtsNothing_data() { addDesktopRows(); }
    void stuckThenClosedReaderHurtsNothing()
    {
        QFETCH(Desktop, desktop);
        on(desktop);
        if (QTest::currentTestFailed())
            return;
        const QByteArray large = noise(8 * 1024 * 1024, 11);
        Clipboard::Formats forms = pathForms();
        forms.push_back({"image/jpeg", large});
        clipboard->setFormats(forms);

        // The reader writes into a pipe this test holds and leaves unread:
        // once its first bytes are there, the reader is stuck mid-transfer.
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        QProcess stuck;
        const int out = ends[1];
        stuck.setChildProcessModifier([out] { ::dup2(out, STDOUT_FILENO); });
        stuck.start(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline"), QStringLiteral("--type"),
                                                 QStringLiteral("image/jpeg")});
        ::close(ends[1]);
        QVERIFY(stuck.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] {
            pollfd p{ends[0], POLLIN, 0};
            return ::poll(&p, 1, 0) == 1;
        }, 30000));

        QCOMPARE(paste(QStringLiteral("text/plain")).out, path.toUtf8());

        ::close(ends[0]); // the reader's next write fails, and it quits
        QVERIFY(QTest::qWaitFor([&] { return stuck.state() == QProcess::NotRunning; }, 30000));
        QCOMPARE(paste(QStringLiteral("text/plain;charset=utf-8")).out, path.toUtf8());
        const Read again = paste(QStringLiteral("image/jpeg"));
        QVERIFY(again.out == large);
    }

    // Another program copies: Orvel no longer claims the clipboard or keeps
    // what it had offered, and takes the clipboard back at its next capture.
    void anotherOwnerTakesOver_data() { addDesktopRows(); }
    void anotherOwnerTakesOver()
    {
        QFETCH(Desktop, desktop);
        on(desktop);
        if (QTest::currentTestFailed())
            return;
        clipboard->setFormats(pathForms());
        QCOMPARE(paste(QStringLiteral("text/plain")).out, path.toUtf8());

        QProcess other;
        other.start(QStringLiteral("wl-copy"), {QStringLiteral("--foreground"), QStringLiteral("--type"),
                                                QStringLiteral("text/plain"), QStringLiteral("other copy")});
        QVERIFY(other.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(paste(QStringLiteral("text/plain")).out, QByteArray("other copy"), 30000);
        // Forgotten: nothing left to offer as the primary selection (where
        // there is one to offer it as).
        QVERIFY(!clipboard->copyToPrimary());
        QVERIFY(offered(true).isEmpty());

        clipboard->setFormats(pathForms());
        QCOMPARE(paste(QStringLiteral("text/plain")).out, path.toUtf8());
        // wl-copy leaves once it has lost the selection.
        QVERIFY(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 30000));
    }
};

QTEST_GUILESS_MAIN(WaylandClipboardTest)
#include "tst_wayland_clipboard.moc"
