// SPDX-License-Identifier: MIT
#include "PrivateSessionBus.h"
#include "platform/freedesktop/DesktopOpener.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace orvel;

namespace {

// Runs DesktopOpener against two fakes, a file manager on a private session bus and a handler for
// file URLs inside this process, and checks which of them was asked to show what. main starts the
// bus before it creates the application, initTestCase attaches both fakes once, and init empties
// their records and claims the bus name again before each test. Bus calls and their answers travel
// through the event loop, so tests that depend on them poll the recorded lists with a timeout.
// Started with --reveal and a path, the same executable acts as the child process that has no bus.
const QString fileManagerName = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

// A file manager as desktops run one, on a connection of its own.
class FileManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    struct Call {
        QStringList uris;
        QString startupId;
    };
    QList<Call> shown;
    // When set, ShowItems still records the call but answers it with an error, so the caller sees
    // a file manager that exists and declines.
    bool refuses = false;

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        shown.append({uris, startupId});
        // The error takes the place of the normal empty reply. It works because D-Bus makes this
        // call; QDBusContext has no message to answer when the slot is called directly.
        if (refuses)
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show these items"));
    }
    // These two take the calls and record nothing, so a reveal that used one of them would leave
    // shown empty and fail its test.
    void ShowFolders(const QStringList &, const QString &) {}
    void ShowItemProperties(const QStringList &, const QString &) {}
};

// Stands in for the desktop's default application for file URLs.
class FileUrlReceiver : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // Found by its name at run time: it has to stay a slot called "open" that takes one QUrl,
    // matching the string given to setUrlHandler.
    void open(const QUrl &url) { opened.append(url); }
};

class DesktopOpenerTest : public QObject {
    Q_OBJECT

    QDBusConnection fileManagerBus{QString()};
    FileManager fileManager;
    FileUrlReceiver receiver;
    QTemporaryDir dir;

    // Creates an empty file below the temporary folder, with any parent folders it needs, and
    // returns its full path.
    QString makeFile(const QString &relativePath)
    {
        const QString path = dir.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The handler holds for the whole process and keeps file URLs from starting a real
        // application. It refers to receiver, so cleanupTestCase unsets it while receiver still
        // exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &receiver, "open");
        // A named connection makes the fake a separate peer on the bus, distinct from the
        // connection that sessionBus() returns.
        fileManagerBus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
                                                       QStringLiteral("file-manager"));
        QVERIFY(fileManagerBus.isConnected());
        QVERIFY(fileManagerBus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                              QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        fileManager.shown.clear();
        fileManager.refuses = false;
        receiver.opened.clear();
        // Needed before each test because some tests give the name up to play a desktop without a
        // file manager.
        QVERIFY(fileManagerBus.registerService(fileManagerName));
    }

    void cleanup() { fileManagerBus.unregisterService(fileManagerName); }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QDBusConnection::disconnectFromBus(QStringLiteral("file-manager"));
    }

    void openUrlHandsTheAddressToTheDesktop()
    {
        const QUrl folder = QUrl::fromLocalFile(dir.filePath(QStringLiteral("My Captures")));
        QVERIFY(DesktopOpener().openUrl(folder));
        // Compared without waiting, so the handler has to run before openUrl returns. The folder
        // does not exist; only the URL handed over matters.
        QCOMPARE(receiver.opened, QList<QUrl>{folder});
    }

    // The file manager gets one URI that names the file exactly, whatever
    // characters its name holds, and an absolute one for a relative path.
    void revealShowsTheFileInTheFileManager_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("relative");
        QTest::newRow("plain") << QStringLiteral("capture.jpg") << false;
        QTest::newRow("spaces") << QStringLiteral("Capture 2024-05-01 at 10.00.00.jpg") << false;
        // Unencoded, '#' would start a fragment and '?' a query. The '%' itself must become %25,
        // so "%20" travels as "%2520"; otherwise it would come back as a space.
        QTest::newRow("URI delimiters") << QStringLiteral("a#b%20c?d=e&f;g.jpg") << false;
        QTest::newRow("non-ASCII") << QStringLiteral("écran ☃ 画面.jpg") << false;
        QTest::newRow("relative path") << QStringLiteral("sub/relative.jpg") << true;
    }
    void revealShowsTheFileInTheFileManager()
    {
        QFETCH(QString, name);
        QFETCH(bool, relative);
        const QString path = makeFile(name);
        const QString previous = QDir::currentPath();
        if (relative)
            QDir::setCurrent(dir.path());

        DesktopOpener().revealFile(relative ? name : path);
        // Restored before the checks, since a failed check leaves the function at once and later
        // tests would run in the wrong folder. A relative name therefore has to be resolved before
        // revealFile returns.
        QDir::setCurrent(previous);

        QTRY_COMPARE_WITH_TIMEOUT(fileManager.shown.size(), 1, 20000);
        const FileManager::Call call = fileManager.shown.first();
        QCOMPARE(call.uris.size(), 1);
        // Strict parsing rejects a badly encoded URI that the default tolerant mode would quietly
        // repair.
        const QUrl uri(call.uris.first(), QUrl::StrictMode);
        QVERIFY2(uri.isValid() && uri.isLocalFile(), qPrintable(call.uris.first()));
        QCOMPARE(uri.toLocalFile(), path);
        QCOMPARE(call.startupId, QString());
    }

    // When no file manager shows the file, its folder opens instead; a file
    // manager that shows it opens nothing more. The last reveal (a folder
    // fallback) answers after the earlier ones, so once it has arrived nothing
    // else will.
    void revealOpensTheFolderWhenNoFileManagerShowsIt_data()
    {
        QTest::addColumn<bool>("fileManagerRuns");
        QTest::newRow("no file manager on the bus") << false;
        QTest::newRow("the file manager refuses") << true;
    }
    void revealOpensTheFolderWhenNoFileManagerShowsIt()
    {
        QFETCH(bool, fileManagerRuns);
        DesktopOpener opener;
        const QString shownFile = makeFile(QStringLiteral("shown/capture.jpg"));
        const QString otherFile = makeFile(QStringLiteral("other folder/capture.jpg"));

        opener.revealFile(shownFile);
        // Waiting here makes sure the first reveal reached a willing file manager before the next
        // lines take it away or make it refuse.
        QTRY_COMPARE_WITH_TIMEOUT(fileManager.shown.size(), 1, 20000);

        if (fileManagerRuns)
            fileManager.refuses = true;
        else
            QVERIFY(fileManagerBus.unregisterService(fileManagerName));
        opener.revealFile(otherFile);

        const QList<QUrl> otherFolder{QUrl::fromLocalFile(QFileInfo(otherFile).absolutePath())};
        // The whole list is compared: had the first reveal opened its folder too, "shown" would
        // stand in it beside "other folder".
        QTRY_COMPARE_WITH_TIMEOUT(receiver.opened, otherFolder, 20000);
    }

    // An opener destroyed before the bus answers leaves the answer unhandled.
    void answerAfterTheOpenerIsGoneIsIgnored()
    {
        QVERIFY(fileManagerBus.unregisterService(fileManagerName));
        auto gone = std::make_unique<DesktopOpener>();
        gone->revealFile(makeFile(QStringLiteral("gone/capture.jpg")));
        // Destroyed before control returns to the event loop, so the error answer is still
        // unhandled at this point.
        gone.reset();

        const QString witnessFile = makeFile(QStringLiteral("witness/capture.jpg"));
        DesktopOpener witness;
        witness.revealFile(witnessFile);
        const QList<QUrl> witnessFolder{QUrl::fromLocalFile(QFileInfo(witnessFile).absolutePath())};
        // The witness call went out second, so a folder opened for the destroyed opener would
        // already be in the list and make it differ.
        QTRY_COMPARE_WITH_TIMEOUT(receiver.opened, witnessFolder, 20000);
    }

    // No bus at all, in a process of its own since a process connects to its
    // session bus once: the folder opens straight away.
    void withoutBusRevealOpensTheFolder_data()
    {
        QTest::addColumn<bool>("deadAddress");
        QTest::newRow("an address where no daemon listens") << true;
        QTest::newRow("no address") << false;
    }
    void withoutBusRevealOpensTheFolder()
    {
        QFETCH(bool, deadAddress);
        const QString file = makeFile(QStringLiteral("no bus/capture.jpg"));
        QProcess child;
        child.setProcessEnvironment(environmentWithoutSessionBus(deadAddress));
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--reveal"), file});
        // Longer than the 30 seconds the child waits itself, so a child that sees no folder ends
        // with exit code 1 instead of running into this limit.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, child.readAllStandardError().constData());
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(file).absolutePath());
        // An exact match, so a second opened URL, which would print a second line, fails as well.
        QCOMPARE(child.readAllStandardOutput(), folder.toEncoded() + '\n');
    }
};

// The child of withoutBusRevealOpensTheFolder: prints the URL the desktop was
// asked to open.
static int revealWithoutBus(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    FileUrlReceiver receiver;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &receiver, "open");
    // The temporary opener is gone when this statement ends, so the folder cannot depend on an
    // answer that it would handle later.
    DesktopOpener().revealFile(QString::fromLocal8Bit(argv[2]));
    if (!QTest::qWaitFor([&] { return !receiver.opened.isEmpty(); }, 30000))
        return 1;
    for (const QUrl &url : std::as_const(receiver.opened))
        std::printf("%s\n", url.toEncoded().constData());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--reveal") == 0)
        return revealWithoutBus(argc, argv);
    // Declared before the application object and so destroyed after it: the daemon outlives the
    // application.
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    QGuiApplication app(argc, argv);
    DesktopOpenerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_desktopopener.moc"
