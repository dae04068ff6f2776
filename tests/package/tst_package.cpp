// SPDX-License-Identifier: MIT
// The Debian package as a user gets it: made by cpack from this build tree,
// checked by lintian and appstreamcli, unpacked into a throwaway root with
// `dpkg -x` and run from there on a virtual display. The unpacked program
// must find everything beside itself, in the root, never in the build tree.

#include "LoopbackHttpServer.h"
#include "PrivateSessionBus.h"
#include "XvfbSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

// The tests start outside programs through run() and judge them by the Run it returns: whether the
// program ended in time, its exit status and its two output streams. initTestCase() builds and
// unpacks the package and sets deb_ and root_, which the later tests depend on, so it has to
// succeed first. Tests that start the unpacked program with a user's settings take them from
// userEnvironment(), each with a home of its own, so that files left by one do not count in
// another. The update test keeps the program running, drives its window with xdotool and compares
// listings of the root taken before and after.
struct Run {
    bool finished = false;
    int status = -1;
    QString out;
    QString err;
};

// Runs a program to its end and collects everything it wrote. An empty env leaves the child with
// this process's own environment. The status is -1 when the program crashed or was killed, so
// callers that expect failure must look at finished as well.
Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {},
    int timeoutMs = 60000)
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    r.finished = p.waitForFinished(timeoutMs);
    // After a timeout the process is killed and waited for, so that p is not destroyed with a
    // child still running. A killed process does not count as a normal exit, which turns the
    // status into -1, and the output written so far is still returned.
    if (!r.finished) {
        p.kill();
        p.waitForFinished();
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file under a folder with its size and permissions.
QStringList listing(const QString &root)
{
    QStringList files;
    // Folders and hidden entries are listed too, so a stray empty folder or a dot file also shows
    // up as a difference.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        files << QDir(root).relativeFilePath(info.filePath()) + QLatin1Char(' ') + QString::number(info.size())
                + QLatin1Char(' ') + QString::number(int(info.permissions()));
    }
    // The iterator promises no order, and two listings are compared entry by entry.
    files.sort();
    return files;
}

// Lines of a checker's report that carry one of the given severities ("E", "W").
QStringList reported(const QString &report, const QStringList &severities)
{
    // The colon and blank belong to the match: with "E" and "W", the line "W: orvel: some-tag" is
    // kept, while "I: orvel: some-tag" and plain text are dropped.
    QStringList found;
    for (const QString &line : report.split(QLatin1Char('\n')))
        for (const QString &severity : severities)
            if (line.startsWith(severity + QStringLiteral(": ")))
                found << line;
    return found;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase() first, and skips
// the rest if that one fails. A slot with a matching _data() slot runs once for each row of it.
class TestPackage : public QObject {
    Q_OBJECT

public:
    TestPackage(XvfbSession &display, const PrivateSessionBus &bus) : x_(display), bus_(bus) {}

private slots:
    void initTestCase();
    void holdsTheInstalledFiles_data();
    void holdsTheInstalledFiles();
    void dependenciesAreComputed_data();
    void dependenciesAreComputed();
    void lintianFindsNothingWrong();
    void metainfoValidates();
    void manualPageNamesEveryCommand();
    void runsFromTheUnpackedRoot();
    void capturesWithTheToolOfTheUnpackedRoot_data();
    void capturesWithTheToolOfTheUnpackedRoot();
    void updateOpensTheDownloadAddressInsteadOfInstalling();

private:
    // Takes a path without a leading slash, "bin/orvel" for instance, and means something only
    // once initTestCase() has set root_.
    QString usr(const QString &path) const { return root_ + QStringLiteral("/usr/") + path; }
    // A user's environment: a home of its own, this display, no stand-ins.
    QProcessEnvironment userEnvironment(const QString &home) const;

    // Both are owned by main(), which creates them before this object, so they outlive it.
    XvfbSession &x_;
    const PrivateSessionBus &bus_;
    // Holds the package, the unpacked root, the homes and the opener script, and deletes them all
    // when the test object is destroyed.
    QTemporaryDir work_;
    QString deb_;
    QString root_;
};

void TestPackage::initTestCase()
{
    QVERIFY2(x_.ok(), qPrintable(x_.error()));
    QVERIFY(work_.isValid());
    // cpack stages and writes into a folder of the test's own, so a package
    // made by hand in the build folder is neither used nor disturbed.
    const QString out = work_.filePath(QStringLiteral("out"));
    QProcess cpack;
    cpack.setWorkingDirectory(QStringLiteral(ORVEL_BUILD_DIR));
    // With the channels merged, the message of a failed check below carries cpack's errors along
    // with its normal output.
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    cpack.start(QStringLiteral(ORVEL_CPACK_COMMAND),
        {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out, QStringLiteral("--config"),
            QStringLiteral(ORVEL_BUILD_DIR "/CPackConfig.cmake")});
    QVERIFY(cpack.waitForFinished(300000));
    QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    // The folder is new, so a single package here can only be the one just made. More than one
    // would leave it open which to test.
    QCOMPARE(debs.size(), 1);
    deb_ = QDir(out).filePath(debs.first());
    QVERIFY2(debs.first().startsWith(QStringLiteral("orvel_" ORVEL_TEST_VERSION "_")), qPrintable(debs.first()));

    root_ = work_.filePath(QStringLiteral("root"));
    // Extracting with -x only writes out the files. It runs no maintainer scripts, leaves dpkg's
    // database alone and needs no root rights.
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_});
    QVERIFY2(unpack.status == 0, qPrintable(unpack.err));
    std::fprintf(stderr, "package: %s, %lld bytes\n", qPrintable(debs.first()), QFileInfo(deb_).size());
}

QProcessEnvironment TestPackage::userEnvironment(const QString &home) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Values from the shell that runs the tests must not reach the unpacked program. On a Wayland
    // desktop, for example, WAYLAND_DISPLAY would otherwise remain set next to the virtual X
    // display inserted below.
    for (const char *name : {"ORVEL_CAPTURE_TOOL", "ORVEL_BIN_DIR", "ORVEL_PLATFORM", "QT_QPA_PLATFORM",
             "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
    env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("DISPLAY"), x_.display());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLatin1(bus_.address()));
    // These folders have to exist before the program starts, as the variables above already point
    // at them. mkpath() creates the home on the way and also succeeds if it is there already.
    QDir().mkpath(home + QStringLiteral("/tmp"));
    QDir().mkpath(home + QStringLiteral("/run"));
    // The XDG base directory specification demands a runtime folder that only its owner can
    // access.
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return env;
}

void TestPackage::holdsTheInstalledFiles_data()
{
    QTest::addColumn<QString>("path"); // under /usr
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << QStringLiteral("bin/orvel") << true;
    QTest::newRow("capture tool") << QStringLiteral("libexec/orvel/orvel-capture") << true;
    QTest::newRow("desktop module") << QStringLiteral("libexec/orvel/orvel-desktop.so") << false;
    QTest::newRow("capture tool's Wayland module") << QStringLiteral("libexec/orvel/orvel-capture-wayland.so") << false;
    QTest::newRow("information") << QStringLiteral("share/orvel/Info.json") << false;
    QTest::newRow("legal notice") << QStringLiteral("share/orvel/Legal") << false;
    QTest::newRow("desktop entry") << QStringLiteral("share/applications/" ORVEL_TEST_BUNDLE_IDENTIFIER ".desktop")
                                   << false;
    QTest::newRow("capture tool's desktop entry")
        << QStringLiteral("share/applications/" ORVEL_TEST_BUNDLE_IDENTIFIER ".capture.desktop") << false;
    QTest::newRow("icon") << QStringLiteral("share/icons/hicolor/scalable/apps/" ORVEL_TEST_BUNDLE_IDENTIFIER ".svg")
                          << false;
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/" ORVEL_TEST_BUNDLE_IDENTIFIER ".metainfo.xml")
                              << false;
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/orvel.1.gz") << false;
    QTest::newRow("copyright") << QStringLiteral("share/doc/orvel/copyright") << false;
    QTest::newRow("changelog") << QStringLiteral("share/doc/orvel/changelog.gz") << false;
}

void TestPackage::holdsTheInstalledFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(usr(path));
    QVERIFY2(file.isFile(), qPrintable(file.filePath()));
    QVERIFY(file.size() > 0);
    // Compared in both directions: a module or data file with the execute bit set fails just as a
    // program without it does.
    QCOMPARE(file.isExecutable(), executable);
}

// The libraries each executable links, found by dpkg-shlibdeps rather than
// listed by hand.
void TestPackage::dependenciesAreComputed_data()
{
    QTest::addColumn<QString>("package");
    QTest::newRow("C library") << QStringLiteral("libc6");
    QTest::newRow("program: Qt widgets") << QStringLiteral("libqt6widgets6");
    QTest::newRow("program: update signatures") << QStringLiteral("libsodium23");
    QTest::newRow("program: PNG reader") << QStringLiteral("libspng0");
    QTest::newRow("capture tool: PNG checksums") << QStringLiteral("libdeflate0");
    QTest::newRow("capture tool: X shared memory") << QStringLiteral("libxcb-shm0");
}

void TestPackage::dependenciesAreComputed()
{
    QFETCH(QString, package);
    const Run field = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QStringLiteral("Depends")});
    QCOMPARE(field.status, 0);
    const QStringList depends = field.out.trimmed().split(QStringLiteral(", "));
    // A dependency is either the bare name or the name with a version, as in "libc6 (>= 2.34)".
    // Asking for the blank and bracket keeps a longer package name that merely starts the same
    // from matching.
    QVERIFY2(std::any_of(depends.begin(), depends.end(),
                 [&](const QString &d) { return d == package || d.startsWith(package + QStringLiteral(" (")); }),
        qPrintable(field.out));
}

void TestPackage::lintianFindsNothingWrong()
{
    const Run lintian = run(QStringLiteral("lintian"), {deb_}, {}, 300000);
    QVERIFY(lintian.finished);
    std::fprintf(stderr, "lintian:\n%s", qPrintable(lintian.out));
    // Only errors and warnings count; lintian's milder remarks are printed above but pass.
    // Comparing the lines before the status makes a failure show the tag concerned.
    QCOMPARE(reported(lintian.out, {QStringLiteral("E"), QStringLiteral("W")}), QStringList());
    QCOMPARE(lintian.status, 0);
}

void TestPackage::metainfoValidates()
{
    // --no-net: the result must not depend on whether the web site answers.
    const Run validate = run(QStringLiteral("appstreamcli"),
        {QStringLiteral("validate"), QStringLiteral("--no-net"),
            usr(QStringLiteral("share/metainfo/" ORVEL_TEST_BUNDLE_IDENTIFIER ".metainfo.xml"))});
    std::fprintf(stderr, "appstreamcli:\n%s%s", qPrintable(validate.out), qPrintable(validate.err));
    QCOMPARE(reported(validate.out, {QStringLiteral("E"), QStringLiteral("W")}), QStringList());
    QCOMPARE(validate.status, 0);
}

// The manual page is written by hand: every command and option `orvel --help`
// names must be in it.
void TestPackage::manualPageNamesEveryCommand()
{
    const Run help = run(usr(QStringLiteral("bin/orvel")), {QStringLiteral("--help")});
    QCOMPARE(help.status, 0);
    const Run page = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), usr(QStringLiteral("share/man/man1/orvel.1.gz"))});
    QCOMPARE(page.status, 0);
    // Manual page source writes a literal hyphen as "\-", so "--version" stands there as
    // "\-\-version" and would not be found without this.
    const QString manual = QString(page.out).replace(QStringLiteral("\\-"), QStringLiteral("-"));

    QStringList words;
    // The first branch takes "orvel" with the lowercase words after it, the second any long
    // option. A word must begin with a letter, so in "orvel capture --name" the first branch stops
    // after "capture" and the option becomes a match of its own.
    const QRegularExpression named(QStringLiteral("(?:^|\\s)orvel((?: [a-z][a-z-]*)*)|(--[a-z-]+)"));
    for (auto it = named.globalMatch(help.out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // For "orvel defaults write" the first group is " defaults write", which splits into an
        // empty part, "defaults" and "write", so part 1 is the command. Subcommands are not
        // checked. A bare "orvel" fills neither group and yields an empty string, removed below.
        words << (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1).split(QLatin1Char(' ')).value(1));
    }
    words.removeAll(QString());
    words.removeDuplicates();
    // If the pattern stopped fitting the help text, the list would be empty and nothing could be
    // missing. This floor keeps the test from passing that way.
    QVERIFY2(words.size() >= 10, qPrintable(words.join(QLatin1Char(' '))));
    QStringList missing;
    for (const QString &word : std::as_const(words))
        if (!manual.contains(word))
            missing << word;
    QCOMPARE(missing, QStringList());
}

void TestPackage::runsFromTheUnpackedRoot()
{
    const Run version = run(usr(QStringLiteral("bin/orvel")), {QStringLiteral("--version")},
        userEnvironment(work_.filePath(QStringLiteral("home-version"))));
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out, QStringLiteral("Orvel " ORVEL_TEST_VERSION " (" ORVEL_TEST_BUILD_NUMBER ")\n"));
}

void TestPackage::capturesWithTheToolOfTheUnpackedRoot_data()
{
    QTest::addColumn<bool>("toolInPlace");
    QTest::newRow("capture tool in the root's libexec") << true;
    // Taken away, nothing else may stand in for it: not the build tree's.
    QTest::newRow("capture tool taken away") << false;
}

void TestPackage::capturesWithTheToolOfTheUnpackedRoot()
{
    QFETCH(bool, toolInPlace);
    const QString tool = usr(QStringLiteral("libexec/orvel/orvel-capture"));
    const QString away = tool + QStringLiteral(".away");
    if (!toolInPlace)
        QVERIFY(QFile::rename(tool, away));
    // Puts the tool back even when a check below leaves the function early, because the other
    // tests use the same root.
    auto restore = qScopeGuard([&] {
        if (!toolInPlace)
            QFile::rename(away, tool);
    });

    const QString home = work_.filePath(toolInPlace ? QStringLiteral("home-capture") : QStringLiteral("home-none"));
    const QString captures = home + QStringLiteral("/Pictures/Orvel");
    const Run capture
        = run(usr(QStringLiteral("bin/orvel")), {QStringLiteral("capture")}, userEnvironment(home), 120000);
    // Has to come first: a program killed after the timeout has status -1, which the row without
    // the tool would otherwise accept as the expected failure.
    QVERIFY(capture.finished);
    const QStringList jpegs = QDir(captures).entryList({QStringLiteral("*.jpg")}, QDir::Files);

    if (!toolInPlace) {
        QVERIFY2(capture.status != 0, qPrintable(capture.out));
        QCOMPARE(jpegs, QStringList());
        return;
    }
    QVERIFY2(capture.status == 0, qPrintable(capture.err));
    QCOMPARE(jpegs.size(), 1);
    const QString file = QDir(captures).filePath(jpegs.first());
    QCOMPARE(capture.out.split(QLatin1Char('\n')).value(0), file);
    QImageReader reader(file);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    // The size of the whole virtual display that main() opens; the two must be changed together.
    QCOMPARE(reader.size(), QSize(1280, 800));
}

// A package's files belong to the package manager: the update check still
// runs, but "Update" hands the release's address to the browser and the
// program neither downloads nor replaces anything.
void TestPackage::updateOpensTheDownloadAddressInsteadOfInstalling()
{
    LoopbackHttpServer server;
    const QUrl archive = server.url(QStringLiteral("/orvel.zip"));
    server.route(QStringLiteral("/status/orvel.json"),
        {200,
            QJsonDocument(QJsonObject{{QStringLiteral("latest_build"), 1000000},
                              {QStringLiteral("latest_version"), QStringLiteral("99.0")},
                              {QStringLiteral("download_url"), archive.toString()},
                              {QStringLiteral("signature"), QStringLiteral("c2lnbmF0dXJl")}})
                .toJson(),
            {}});
    // The archive is really served, so a program that did start a download would get an answer and
    // show up in the requests checked at the end.
    server.route(QStringLiteral("/orvel.zip"), {200, "PK not really", {}});

    const QString home = work_.filePath(QStringLiteral("home-update"));
    QProcessEnvironment env = userEnvironment(home);
    // The desktop's opener, played by a script that writes down what it is given.
    const QString opener = work_.filePath(QStringLiteral("opener"));
    const QString opened = work_.filePath(QStringLiteral("opened.txt"));
    QVERIFY(QDir().mkpath(opener));
    {
        QFile script(opener + QStringLiteral("/xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf repeats its format for each argument, giving one line apiece, and the file is
        // appended to. A second call or an extra argument therefore adds a line and fails the
        // comparison with a single address.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$ORVEL_TEST_OPENED\"\n");
        // Closed before use, since Linux refuses to execute a file that is still open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    env.insert(QStringLiteral("ORVEL_TEST_OPENED"), opened);
    // Placed in front, so this xdg-open is found before the system's.
    env.insert(QStringLiteral("PATH"), opener + QLatin1Char(':') + env.value(QStringLiteral("PATH")));

    const QString program = usr(QStringLiteral("bin/orvel"));
    // Written with the same environment, hence the same home, and before the program is launched,
    // so that its first check already goes to the loopback server.
    const Run origin = run(program,
        {QStringLiteral("defaults"), QStringLiteral("write"), QStringLiteral("qel.remote.origin"),
            server.url(QString()).toString()},
        env);
    QVERIFY2(origin.status == 0, qPrintable(origin.err));
    const QStringList before = listing(root_);

    // Not started through run(), which waits for the end: this program must stay up while its
    // window is operated.
    QProcess orvel;
    orvel.setProcessEnvironment(env);
    orvel.setProcessChannelMode(QProcess::MergedChannels);
    orvel.start(program, {});
    QVERIFY(orvel.waitForStarted());
    // Also runs when a check fails, and before orvel is destroyed, so no program is left behind on
    // the shared display.
    auto stop = qScopeGuard([&] {
        orvel.terminate();
        if (!orvel.waitForFinished(5000)) {
            orvel.kill();
            orvel.waitForFinished();
        }
    });

    // The launch-time check offers the new build; Return answers with the
    // default button, "Update".
    QByteArray window;
    // xdotool fails while no window has that name, so the search is repeated for up to 30 seconds.
    // The buffer is cleared each time to hold the last answer only.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     window.clear();
                     return x_.run(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("New version of Orvel")},
                         &window);
                 },
                 30000),
        orvel.readAll().constData());
    const QString id = QString::fromLatin1(window.trimmed().split('\n').first());
    // One xdotool call does both steps: --sync waits until the window is active, and only then is
    // Return sent.
    QVERIFY(x_.run(QStringLiteral("xdotool"),
        {QStringLiteral("windowactivate"), QStringLiteral("--sync"), id, QStringLiteral("key"), QStringLiteral("Return")}));

    const auto openedAddresses = [&] {
        QFile file(opened);
        // Until the script has run there is no file, which counts as no addresses, so polling can
        // begin at once.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                              : QStringList();
    };
    QTRY_COMPARE_WITH_TIMEOUT(openedAddresses(), QStringList{archive.toString()}, 20000);

    // The browser and the installer are two ends of one choice: by now no
    // download has started, and none will.
    QCOMPARE(orvel.state(), QProcess::Running);
    // The exact list of requests: the status file once, and not the archive.
    QCOMPARE(server.paths(), QStringList{QStringLiteral("/status/orvel.json")});
    QCOMPARE(QDir(home + QStringLiteral("/tmp")).entryList({QStringLiteral("qel-update-*")}, QDir::Dirs | QDir::Hidden),
        QStringList());
    QCOMPARE(listing(root_), before);
}

// The bus and the display come first because the test and the programs it starts use them. Locals
// are destroyed in reverse order, so the test and its work folder go before the display and the
// bus.
int main(int argc, char **argv)
{
    PrivateSessionBus bus;
    if (!usePrivateSessionBus(bus))
        return 1;
    XvfbSession session(XvfbSession::Options{1280, 800, true});
    if (!session.ok()) {
        std::fprintf(stderr, "no virtual display: %s\n", qPrintable(session.error()));
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestPackage test(session, bus);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_package.moc"
