// SPDX-License-Identifier: MIT
// The update installer end to end: a real bundle in a temporary folder, a
// signed zip served over loopback HTTP, the install script run by /bin/sh.

#include "LoopbackHttpServer.h"
#include "TestZip.h"

#include "core/Localization.h"
#include "kit/QelAlert.h"
#include "kit/QelErr.h"
#include "kit/QelInstallRecovery.h"
#include "kit/QelInstallScript.h"
#include "kit/QelUpdater.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sodium.h>

using namespace orvel;

namespace {

// Runs QelUpdater against real files and a local server, with the program's own side replaced by
// hooks that makeUpdater() ties to the fixture. A click leads to a download, a signature check
// against keys_, unpacking under tmp_ and then the install script, which waits for standIn_ to end
// before it swaps the bundles and relaunches. Programs in the bundles leave marker files, so a
// test can tell which version started. Further tests run the script text directly, kill it at
// chosen steps and let qelRecoverInterruptedInstall repair the result.
const QString identifier = QStringLiteral("org.orvel.Orvel");

// Stands in for the dialog: it records the alert and returns at once, so a failed update needs
// nobody to press a button and the tests can compare the texts.
class RecordingPresenter final : public QelAlertPresenter {
public:
    int run(const QelAlert &alert) override
    {
        alerts << alert;
        return 1000;
    }
    QList<QelAlert> alerts;
};

// The buffers get their full size in the member initializers because crypto_sign_keypair, called
// in the constructor body, writes into them and allocates nothing.
struct KeyPair {
    QByteArray publicKey = QByteArray(crypto_sign_PUBLICKEYBYTES, '\0');
    QByteArray secretKey = QByteArray(crypto_sign_SECRETKEYBYTES, '\0');
    KeyPair()
    {
        crypto_sign_keypair(
            reinterpret_cast<unsigned char *>(publicKey.data()), reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    // Makes a detached signature, separate from the message, as Base64 text. The 64 signature
    // bytes become 88 characters ending in two '=' signs, the padding that the row without padding
    // removes. The length output is null because the length is fixed.
    QString sign(const QByteArray &message) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
            reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
            reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return QString::fromLatin1(signature.toBase64());
    }
};

// Equal arguments give equal bytes, since QJsonObject keeps its keys sorted; the installation test
// relies on this when it compares the installed file with a fresh call. Build "2" gets the short
// version "0.2".
QByteArray infoJson(const QString &bundleIdentifier, const QString &build)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("CFBundleIdentifier"), bundleIdentifier},
                             {QStringLiteral("CFBundleVersion"), build},
                             {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("0.") + build},
                             {QStringLiteral("CFBundleName"), QStringLiteral("Orvel")}})
        .toJson();
}

// An executable that leaves `marker` behind when it runs.
QByteArray markerScript(const QString &marker)
{
    // The path stands in single quotes for the shell, so it must not contain one. The markers
    // folder therefore lies directly under the test's root and not inside the oddly named
    // application folder.
    return "#!/bin/sh\necho started > '" + QFile::encodeName(marker) + "'\n";
}

// A new bundle inside the archive under `prefix`.
QList<ZipEntry> bundleEntries(
    const QString &prefix, const QString &bundleIdentifier, const QString &build, const QString &marker)
{
    // There are no entries for bin or Resources, so unpacking has to create those folders itself.
    // The 0755 on the program must survive unpacking and copying, or the relaunch could not
    // execute it.
    return {{prefix + QStringLiteral("/"), ZipEntry::Folder, {}, 0755},
        {prefix + QStringLiteral("/Info.json"), ZipEntry::File, infoJson(bundleIdentifier, build), 0644},
        {prefix + QStringLiteral("/bin/orvel"), ZipEntry::File, markerScript(marker), 0755},
        {prefix + QStringLiteral("/Resources/Legal"), ZipEntry::File, "legal text\n", 0644}};
}

// Everything under a folder, links not followed: path -> kind, permissions and
// contents.
QMap<QString, QByteArray> snapshot(const QString &root)
{
    // Keys are relative to root, so trees in two places can be compared, as the killed-install
    // test does. Link targets are recorded as absolute paths, so a link pointing inside its own
    // tree matches only when both snapshots were taken at the same location.
    QMap<QString, QByteArray> files;
    // Hidden brings in dot files and System brings in links whose target is missing; without them
    // a leftover of either kind would escape the comparison.
    QDirIterator it(
        root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        QByteArray value = QByteArray::number(int(info.permissions())) + ':';
        // The link test has to come first: isDir() follows links, so a link to a folder would
        // otherwise be recorded as a plain folder.
        if (info.isSymLink())
            value += "link:" + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            value += "dir";
        else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            value += "file:" + file.readAll();
        }
        files.insert(QDir(root).relativeFilePath(info.filePath()), value);
    }
    return files;
}

QStringList findNamed(const QString &root, const QString &name)
{
    QStringList found;
    // Matches files, folders and links at any depth, dangling links included, so even a link that
    // leads nowhere counts as something left behind.
    QDirIterator it(root, {name}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

// Creates the missing parent folders and replaces existing content. Without a permissions argument
// the file keeps what the process's file mask gives it, which is enough for anything that is not
// executed.
void writeFile(const QString &path, const QByteArray &data, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

// The same rights as mode 0755, which bundleEntries gives the program inside an archive.
constexpr QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

} // namespace

// QTest calls a _data function before init() runs for its rows, so rows cannot use root_,
// installed_ or server_. They carry relative paths and placeholder words that the test body
// resolves once the fixture exists. keys_, presenter_, outside_ and standIn_ last for the whole
// run, while init() renews or clears the rest.
class TestQelUpdater : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void installsTheNewBundleAndRelaunchesIt();
    void failureLeavesTheInstalledBundleUntouched_data();
    void failureLeavesTheInstalledBundleUntouched();
    void bundleThatCannotBeReplacedOpensTheArchiveAddress_data();
    void bundleThatCannotBeReplacedOpensTheArchiveAddress();
    void unusableAddressDoesNothing_data();
    void unusableAddressDoesNothing();
    void secondClickDuringAnInstallationIsIgnored();
    void failureAlertInTheUsersLanguage_data();
    void failureAlertInTheUsersLanguage();
    void scriptPutsTheOldBundleBackWhenTheCopyFails();
    void scriptGivesUpOnAProcessItCannotWaitFor_data();
    void scriptGivesUpOnAProcessItCannotWaitFor();
    void killedInstallLeavesAWholeBundle_data();
    void killedInstallLeavesAWholeBundle();
    void runToolReportsExitStatus_data();
    void runToolReportsExitStatus();

private:
    QelUpdater &makeUpdater();
    QString tempFolders() const;

    QByteArray originalTmpdir_;
    // Created with the test object and not in init(), because the failure rows already put its
    // path into their archives.
    QTemporaryDir outside_; // somewhere hostile archives aim at
    std::unique_ptr<QTemporaryDir> root_;
    QString tmp_;
    QString installed_;
    QString markers_;
    KeyPair keys_;
    RecordingPresenter presenter_;
    std::unique_ptr<LoopbackHttpServer> server_;
    std::unique_ptr<QelUpdater> updater_;
    // Read through a hook whenever the updater asks for it. An empty optional means the program
    // does not run from a bundle.
    std::optional<QString> bundlePath_;
    QList<QUrl> opened_;
    int quits_ = 0;
    QProcess standIn_; // plays the running program the script waits for
};

void TestQelUpdater::initTestCase()
{
    // sodium_init returns 0 the first time, 1 when the library is already initialised and -1 on
    // failure, so both 0 and 1 are accepted.
    QVERIFY(sodium_init() >= 0);
    // Registers the address of a member, which stays valid because the presenter lives as long as
    // the test object.
    setAlertPresenter(&presenter_);
    // qgetenv returns a null array for an unset variable and an empty one for an empty value;
    // cleanup() uses that difference to restore exactly what was there.
    originalTmpdir_ = qgetenv("TMPDIR");
}

void TestQelUpdater::init()
{
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(root_->isValid());
    // The updater's temporary folders go to a private temporary directory,
    // where the test can see them appear and disappear.
    tmp_ = root_->filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp_));
    qputenv("TMPDIR", QFile::encodeName(tmp_));
    markers_ = root_->filePath(QStringLiteral("markers"));
    QVERIFY(QDir().mkpath(markers_));

    // Quotes, spaces and a command substitution: the script must treat the
    // path as data.
    installed_ = root_->filePath(QStringLiteral("Apps \"q\" $(touch INJECTED) 'x'/Orvel.app"));
    // The installed bundle is build 1. The rows depend on this number: build 2 counts as an
    // update, while builds 1 and 0 must be refused.
    writeFile(installed_ + QStringLiteral("/Info.json"), infoJson(identifier, QStringLiteral("1")));
    writeFile(
        installed_ + QStringLiteral("/bin/orvel"), markerScript(markers_ + QStringLiteral("/old-started")), executable);
    writeFile(installed_ + QStringLiteral("/Resources/Legal"), "old legal text\n");
    bundlePath_ = installed_;

    presenter_.alerts.clear();
    opened_.clear();
    quits_ = 0;
    // A new server has no routes and a request count of zero. Tests that count requests, or that
    // expect 404 for an address they did not route, depend on that.
    server_ = std::make_unique<LoopbackHttpServer>();
    updater_.reset();
}

void TestQelUpdater::cleanup()
{
    // This must be undone before the next init(): QTemporaryDir creates its folder under TMPDIR,
    // so the new root would otherwise lie inside the old one and vanish with it when root_ is
    // reassigned.
    if (originalTmpdir_.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", originalTmpdir_);
    updater_.reset();
    // A test that failed early, or whose updater did not reach the quit hook, leaves the sleeping
    // process behind; it would also block the next start() on the same QProcess.
    if (standIn_.state() != QProcess::NotRunning) {
        standIn_.kill();
        standIn_.waitForFinished();
    }
    // Nothing anywhere took a folder name for a command.
    QCOMPARE(findNamed(root_->path(), QStringLiteral("INJECTED")), QStringList());
    // A substituted command would create its file in the working directory of the shell that ran
    // it, which may be the test's own, so the relative path is checked as well as the root.
    QVERIFY(!QFileInfo::exists(QStringLiteral("INJECTED")));
}

// Replaces the current updater with one that trusts keys_.publicKey and reports to this fixture.
// The hooks capture this and read the members when called, so a test may still change bundlePath_
// or start standIn_ afterwards. The returned reference is valid until updater_ is reset or
// replaced.
QelUpdater &TestQelUpdater::makeUpdater()
{
    QelUpdaterHooks hooks;
    hooks.bundlePath = [this] { return bundlePath_; };
    hooks.openUrl = [this](const QUrl &url) { opened_ << url; };
    hooks.quit = [this] {
        ++quits_;
        if (standIn_.state() != QProcess::NotRunning) {
            standIn_.kill();
            standIn_.waitForFinished();
        }
    };
    hooks.processId = [this] { return standIn_.processId(); };
    updater_ = std::make_unique<QelUpdater>(keys_.publicKey, hooks);
    return *updater_;
}

// Gives the names joined by commas, so an empty string means no folder, and a single folder gives
// its bare name, which the failure test uses as part of a path. The folder the script tests create
// by hand matches the pattern too.
QString TestQelUpdater::tempFolders() const
{
    return QDir(tmp_).entryList({QStringLiteral("qel-update-*")}, QDir::Dirs | QDir::Hidden).join(QLatin1Char(','));
}

void TestQelUpdater::installsTheNewBundleAndRelaunchesIt()
{
    const QString newMarker = markers_ + QStringLiteral("/new-started");
    // Listed first and holding a bundle of ours inside: neither is taken,
    // because nothing inside a foreign bundle is examined.
    QList<ZipEntry> entries = bundleEntries(QStringLiteral("Other.app"), QStringLiteral("org.example.Other"),
        QStringLiteral("7"), markers_ + QStringLiteral("/other-started"));
    entries += bundleEntries(QStringLiteral("Other.app/Orvel.app"), identifier, QStringLiteral("99"),
        markers_ + QStringLiteral("/nested-started"));
    // The real one sits in an ordinary folder whose name is hostile too.
    const QString prefix = QStringLiteral("release \"2\" $(touch INJECTED)/Orvel.app");
    entries += bundleEntries(prefix, identifier, QStringLiteral("2"), newMarker);
    // The target is relative, so after the move it has to lead to the Legal file beside it in the
    // installed bundle. The check on symLinkTarget() below would show a link still pointing into
    // the temporary folder.
    entries += ZipEntry{prefix + QStringLiteral("/Resources/current"), ZipEntry::Link, "Legal", 0777};
    const QByteArray zip = makeZip(entries);

    server_->route(QStringLiteral("/orvel-2.zip"), {200, zip, {}});
    // The address in the status answers with a redirect, so the success path also covers following
    // one that stays on the loopback server.
    server_->route(QStringLiteral("/latest"), {302, {}, {{"Location", server_->url("/orvel-2.zip").toEncoded()}}});

    // Sleeps far longer than the timeouts below, so within this test the quit hook is what ends
    // it. Were it to end by itself, the script could go ahead without the updater having quit.
    standIn_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(standIn_.waitForStarted());

    // The signature is read when the download ends: the document replaced in
    // the meantime is the one that counts.
    QVariantMap status{{QStringLiteral("download_url"), server_->url("/latest").toString()},
        {QStringLiteral("signature"), QStringLiteral("")}};
    QelUpdater &updater = makeUpdater();
    // Passes a function instead of a map, so the updater can ask again later. The lambda refers to
    // the local status, which must therefore outlive the download; the waits below keep this
    // function running until then.
    updater.updateClicked([&status] { return status; });
    QVERIFY(updater.isUpdating());
    // Set before the event loop runs again, so the download cannot have finished yet. An updater
    // that had kept the status from the moment of the click would hold the empty signature and
    // fail.
    status[QStringLiteral("signature")] = keys_.sign(zip);

    // Quitting happens before the swap, because the script is still waiting for the process at
    // this point. The state of the bundle can therefore be checked only after the next two waits.
    QTRY_COMPARE_WITH_TIMEOUT(quits_, 1, 20000);
    QVERIFY(!updater.isUpdating());
    QCOMPARE(presenter_.alerts.size(), 0);
    QCOMPARE(opened_, QList<QUrl>());

    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(newMarker), 20000);
    // The script removes its temporary folder after the relaunch, so an empty result here means
    // that it has done its last step and the files can be compared.
    QTRY_COMPARE_WITH_TIMEOUT(tempFolders(), QString(), 20000);
    QFile info(installed_ + QStringLiteral("/Info.json"));
    QVERIFY(info.open(QIODevice::ReadOnly));
    QCOMPARE(info.readAll(), infoJson(identifier, QStringLiteral("2")));
    QCOMPARE(QFileInfo(installed_ + QStringLiteral("/Resources/current")).symLinkTarget(),
        installed_ + QStringLiteral("/Resources/Legal"));
    QVERIFY(!QFileInfo::exists(installed_ + QStringLiteral(".old")));
    QVERIFY(!QFileInfo::exists(markers_ + QStringLiteral("/old-started")));
    QVERIFY(!QFileInfo::exists(markers_ + QStringLiteral("/nested-started")));
}

// Each row describes one refused update: what the server sends, what was signed, the limits and
// the expected reason. The unpacked column says whether the failure comes after the signature
// check, when a temporary folder exists, or before it. An archivePath of "closed" is a placeholder
// for a port nobody listens on.
void TestQelUpdater::failureLeavesTheInstalledBundleUntouched_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QByteArray>("signedBytes");
    QTest::addColumn<QVariant>("signature"); // a null variant: sign `signed`
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("unpacked");
    QTest::addColumn<QString>("archivePath");

    // These bundles must not be started, so their program names a marker that could not be written
    // anyway.
    const QString marker = QStringLiteral("/nonexistent/marker");
    const QByteArray good
        = makeZip(bundleEntries(QStringLiteral("Orvel.app"), identifier, QStringLiteral("2"), marker));
    const qint64 cap = QelUpdater::defaultMaxDownloadBytes;
    const QString archive = QStringLiteral("/orvel.zip");

    QTest::newRow("404") << good << 404 << good << QVariant() << cap
                         << "download refused (the server answered 404)" << false << archive;
    QTest::newRow("500") << good << 500 << good << QVariant() << cap
                         << "download refused (the server answered 500)" << false << archive;
    // The limit is one byte below the size of the archive, so an archive of 1000 bytes would meet
    // a limit of 999 and the expected text would say 999.
    QTest::newRow("larger than allowed")
        << good << 200 << good << QVariant() << qint64(good.size() - 1)
        << QStringLiteral("download refused (more than %1 bytes)").arg(good.size() - 1) << false << archive;
    QTest::newRow("redirect off loopback")
        << good << 200 << good << QVariant() << cap << "download refused (redirected to an address that is not safe)"
        << false << QStringLiteral("/away");
    // One byte a second, with a limit of one second for the whole transfer.
    QTest::newRow("trickled") << good << 200 << good << QVariant() << qint64(good.size())
                              << "download refused (not finished within 1 s)" << false << QStringLiteral("/slow.zip");
    QTest::newRow("connection refused") << good << 200 << good << QVariant() << cap << "Connection refused" << false
                                        << QStringLiteral("closed");

    QTest::newRow("signature of another archive") << good << 200 << QByteArray("another archive") << QVariant() << cap
                                                  << "invalid signature: the archive is not the one the maker signed" << false << archive;
    // QVariant(QString()) holds an empty signature and is not null, so the test sends it as it is;
    // the null QVariant() of the other rows asks for a real signature.
    QTest::newRow("no signature") << good << 200 << good << QVariant(QString()) << cap << "invalid signature: the archive is not the one the maker signed" << false
                                  << archive;
    QTest::newRow("signature not Base64") << good << 200 << good << QVariant(QStringLiteral("not*base64")) << cap
                                          << "invalid signature: the archive is not the one the maker signed" << false << archive;
    // "!strip" is a placeholder: the test body signs the bytes and removes the '=' characters, so
    // the signature is right and just its spelling is refused.
    QTest::newRow("signature without padding")
        << good << 200 << good << QVariant(QStringLiteral("!strip")) << cap << "invalid signature: the archive is not the one the maker signed" << false << archive;
    // Half of the archive is served while the whole is signed, so the signature check is what
    // notices an incomplete transfer.
    QTest::newRow("truncated download") << good.left(good.size() / 2) << 200 << good << QVariant() << cap
                                        << "invalid signature: the archive is not the one the maker signed" << false << archive;

    // Being signed, this passes the signature check and fails in the unpacker, which is why
    // unpacked is true here.
    const QByteArray notZip("this is not a zip archive, but it is signed");
    QTest::newRow("not a zip") << notZip << 200 << notZip << QVariant() << cap
                               << "unpacking failed (Unrecognized archive format)" << true << archive;

    // Three near misses in one archive: another application's bundle, a bundle with the right
    // identifier nested inside it, and one whose identifier merely begins with ours. The
    // identifier has to match as a whole, and at a place that is searched.
    QList<ZipEntry> foreign
        = bundleEntries(QStringLiteral("Other.app"), QStringLiteral("org.example.Other"), QStringLiteral("2"), marker);
    foreign += bundleEntries(QStringLiteral("Other.app/Orvel.app"), identifier, QStringLiteral("2"), marker);
    foreign += bundleEntries(
        QStringLiteral("Folder/Orvel.app"), QStringLiteral("org.orvel.Orvel.beta"), QStringLiteral("2"), marker);
    const QByteArray foreignZip = makeZip(foreign);
    // Signed by the maker, but an older release: going back would bring back what the newer one fixed.
    for (const char *build : {"1", "0"}) {
        const QByteArray zip = makeZip(bundleEntries(QStringLiteral("Orvel.app"), identifier, QLatin1String(build), marker));
        QTest::newRow(qPrintable(QStringLiteral("build %1 over build 1").arg(QLatin1String(build))))
            << zip << 200 << zip << QVariant() << cap
            << QStringLiteral("the archive holds build %1, which is not newer than the installed build 1")
                   .arg(QLatin1String(build))
            << true << archive;
    }
    QTest::newRow("no bundle with our identifier") << foreignZip << 200 << foreignZip << QVariant() << cap
                                                   << "the archive holds no copy of this application" << true << archive;

    // Adds one bad entry to a complete, newer and signed bundle, so that entry is the sole reason
    // to fail. It comes last, which means the good files may already be unpacked when it is met,
    // and the update must still be refused as a whole.
    auto hostile = [&](const char *row, const ZipEntry &entry, const QString &error) {
        QList<ZipEntry> entries = bundleEntries(QStringLiteral("Orvel.app"), identifier, QStringLiteral("2"), marker);
        entries += entry;
        const QByteArray zip = makeZip(entries);
        QTest::newRow(row) << zip << 200 << zip << QVariant() << cap << error << true << archive;
    };
    hostile("dot-dot entry", {QStringLiteral("../escape"), ZipEntry::File, "out", 0644},
        QStringLiteral("unpacking failed (Path contains '..')"));
    hostile("dot-dot inside an entry", {QStringLiteral("Orvel.app/../../escape"), ZipEntry::File, "out", 0644},
        QStringLiteral("unpacking failed (Path contains '..')"));
    // Aims at a folder that exists and can be written to, so an unpacker that accepted the path
    // would really leave a file there for the test to find.
    hostile("absolute entry", {outside_.filePath(QStringLiteral("escape")), ZipEntry::File, "out", 0644},
        QStringLiteral("unpacking failed (Path is absolute)"));
    // The link lies two folders deep, in Orvel.app/Resources. Two steps up reach the unpacking
    // folder and the third leaves it.
    hostile("link to a parent", {QStringLiteral("Orvel.app/Resources/escape"), ZipEntry::Link, "../../..", 0777},
        QStringLiteral("unpacking failed (link leading out of the folder: "
                       "Orvel.app/Resources/escape)"));
    // The path is empty because rawPath supplies the name. The byte 0xff cannot occur in UTF-8,
    // and the message shows it as the replacement character.
    hostile("link named in bytes that are not UTF-8", {{}, ZipEntry::Link, "/etc", 0777, "Orvel.app/esc\xff"},
        QStringLiteral("unpacking failed (name that is not UTF-8: Orvel.app/esc\ufffd)"));
    hostile("absolute link", {QStringLiteral("Orvel.app/escape"), ZipEntry::Link, "/etc", 0777},
        QStringLiteral("unpacking failed (link leading out of the folder: "
                       "Orvel.app/escape)"));

    // Each link alone looks harmless written out; through the first, the second
    // climbs out.
    QList<ZipEntry> chain = bundleEntries(QStringLiteral("Orvel.app"), identifier, QStringLiteral("2"), marker);
    chain += {QStringLiteral("Orvel.app/d/"), ZipEntry::Folder, {}, 0755};
    chain += {QStringLiteral("Orvel.app/d/up"), ZipEntry::Link, "..", 0777};
    // Read as text, d/up/../../.. climbs from Orvel.app/d/up to the unpacking folder and stays
    // inside. Followed on disk, d/up is Orvel.app itself, so the first step up reaches the
    // unpacking folder and the next two go above it. Targets therefore have to be resolved through
    // the links already unpacked.
    chain += {QStringLiteral("Orvel.app/escape"), ZipEntry::Link, "d/up/../../..", 0777};
    const QByteArray chainZip = makeZip(chain);
    QTest::newRow("link through a link") << chainZip << 200 << chainZip << QVariant() << cap
                                         << "unpacking failed (link leading out of the folder: Orvel.app/escape)"
                                         << true << archive;

    QList<ZipEntry> through = bundleEntries(QStringLiteral("Orvel.app"), identifier, QStringLiteral("2"), marker);
    through += {QStringLiteral("Orvel.app/out"), ZipEntry::Link, QFile::encodeName(outside_.path()), 0777};
    // The expected error names this file and not the link before it: writing through the link is
    // what gets refused.
    through += {QStringLiteral("Orvel.app/out/escape"), ZipEntry::File, "out", 0644};
    const QByteArray throughZip = makeZip(through);
    QTest::newRow("file written through a link") << throughZip << 200 << throughZip << QVariant() << cap
                                                 << "unpacking failed (Cannot extract through symlink "
                                                    "Orvel.app/out/escape)"
                                                 << true << archive;
}

void TestQelUpdater::failureLeavesTheInstalledBundleUntouched()
{
    QFETCH(QByteArray, served);
    QFETCH(int, httpStatus);
    QFETCH(QByteArray, signedBytes);
    QFETCH(QVariant, signature);
    QFETCH(qint64, cap);
    QFETCH(QString, error);
    QFETCH(bool, unpacked);
    QFETCH(QString, archivePath);

    server_->route(QStringLiteral("/orvel.zip"), {httpStatus, served, {}});
    server_->route(QStringLiteral("/away"), {302, {}, {{"Location", "http://198.51.100.7/orvel.zip"}}});
    // The fourth value slows the answer down, so the transfer cannot end within the limit set for
    // this row below.
    server_->route(QStringLiteral("/slow.zip"), {httpStatus, served, {}, 1000});
    QString address = server_->url(archivePath).toString();
    if (archivePath == QLatin1String("closed")) {
        // Listening on a port chosen by the system and closing it again at the end of this block
        // gives a port number that very probably nobody uses, so connecting to it is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/orvel.zip").arg(closed.serverPort());
    }
    QString signatureText = signature.isNull() ? keys_.sign(signedBytes) : signature.toString();
    if (signatureText == QLatin1String("!strip"))
        signatureText = keys_.sign(signedBytes).remove(QLatin1Char('='));

    // Taken from the parent folder, so that a .new or .old copy left beside the bundle would show
    // up as a difference too.
    const QMap<QString, QByteArray> before = snapshot(QFileInfo(installed_).absolutePath());
    QelUpdater &updater = makeUpdater();
    updater.setMaxDownloadBytes(cap);
    // The time allowed is the size limit divided by the lowest accepted rate. With the same number
    // for both it comes to one second, the "1 s" in the expected text.
    if (archivePath == QLatin1String("/slow.zip"))
        updater.setMinimumDownloadRate(cap);
    updater.updateClicked(
        QVariantMap{{QStringLiteral("download_url"), address}, {QStringLiteral("signature"), signatureText}});
    // The alert ends a failed update, so once it has arrived the updater is idle and the files can
    // be compared. QTRY keeps the event loop running, which the download needs.
    QTRY_COMPARE_WITH_TIMEOUT(presenter_.alerts.size(), 1, 20000);

    QCOMPARE(presenter_.alerts[0].title, QStringLiteral("The update could not be installed"));
    QCOMPARE(presenter_.alerts[0].body, error + QStringLiteral("\n\nYou can download it from orvel.org."));
    QCOMPARE(presenter_.alerts[0].buttons, QStringList());
    QVERIFY(!updater.isUpdating());
    QCOMPARE(quits_, 0);
    QCOMPARE(snapshot(QFileInfo(installed_).absolutePath()), before);

    // A failure after the signature check leaves the temporary folder (and the
    // download in it) in place; before it, none is made.
    const QString folders = tempFolders();
    // Ties the row's flag to the folder: an archive that fails the signature check must not get as
    // far as being written to the temporary directory.
    QCOMPARE(!folders.isEmpty(), unpacked);
    if (unpacked) {
        const QString zip = tmp_ + QLatin1Char('/') + folders + QStringLiteral("/u.zip");
        QFile file(zip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), served);
        // Private: the owner alone may look inside.
        QCOMPARE(int(QFileInfo(tmp_ + QLatin1Char('/') + folders).permissions() & 0x7077), 0x7000);
    }
    // Nothing landed outside the folder the archive was unpacked into.
    QStringList escaped
        = findNamed(root_->path(), QStringLiteral("escape")) + findNamed(outside_.path(), QStringLiteral("escape"));
    // A refused archive may leave its partly unpacked files behind, and some rows name their entry
    // Orvel.app/escape. Those lie under the x folder where the archive was unpacked and are
    // allowed; a file of that name elsewhere is not.
    escaped.removeIf([](const QString &path) { return path.contains(QLatin1String("/x/Orvel.app/")); });
    QCOMPARE(escaped, QStringList());
}

void TestQelUpdater::bundleThatCannotBeReplacedOpensTheArchiveAddress_data()
{
    QTest::addColumn<QString>("bundle"); // relative to the test's root; empty: no bundle
    QTest::newRow("translocated") << QStringLiteral("private/var/AppTranslocation/8E2A/d/Orvel.app");
    QTest::newRow("parent missing") << QStringLiteral("missing/Orvel.app");
    QTest::newRow("parent is a file") << QStringLiteral("file/Orvel.app");
    QTest::newRow("no bundle: run from a build tree") << QString();
}

void TestQelUpdater::bundleThatCannotBeReplacedOpensTheArchiveAddress()
{
    QFETCH(QString, bundle);
    writeFile(root_->filePath(QStringLiteral("file")), "a file, not a folder");
    // The folder really exists and can be written to, so its path is the one thing that can make
    // the updater decline. The check at the end also shows that no trial file was left beside the
    // bundle.
    QVERIFY(QDir().mkpath(root_->filePath(QStringLiteral("private/var/AppTranslocation/8E2A/d/Orvel.app"))));
    // An empty name becomes an empty optional and not the path of root_ itself, which is an
    // existing folder.
    bundlePath_ = bundle.isEmpty() ? std::nullopt : std::optional<QString>(root_->filePath(bundle));

    const QUrl address = server_->url("/orvel.zip");
    QelUpdater &updater = makeUpdater();
    updater.updateClicked(QVariantMap{{QStringLiteral("download_url"), address.toString()}});
    // No wait is needed: the decision is made within the click, before anything is downloaded. The
    // status has no signature, since the browser takes over from here.
    QCOMPARE(opened_, QList<QUrl>{address});
    QVERIFY(!updater.isUpdating());
    // Gives a request started by mistake the chance to reach the server before the count is read.
    QCoreApplication::processEvents();
    QCOMPARE(server_->requests(), 0);
    QCOMPARE(presenter_.alerts.size(), 0);
    QCOMPARE(tempFolders(), QString());
    QCOMPARE(QDir(root_->filePath(QStringLiteral("private/var/AppTranslocation/8E2A/d")))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("Orvel.app")});
}

void TestQelUpdater::unusableAddressDoesNothing_data()
{
    QTest::addColumn<QVariantMap>("status");
    QTest::newRow("no address") << QVariantMap{};
    QTest::newRow("a number") << QVariantMap{{QStringLiteral("download_url"), 42}};
    QTest::newRow("not an address") << QVariantMap{{QStringLiteral("download_url"), QStringLiteral("::not a url")}};
    QTest::newRow("relative") << QVariantMap{{QStringLiteral("download_url"), QStringLiteral("/orvel.zip")}};
    // Plain HTTP is accepted for the loopback address alone, which is what lets the other tests
    // run without certificates. The next row shows that a loopback address does not excuse another
    // scheme.
    QTest::newRow("plain http off loopback")
        << QVariantMap{{QStringLiteral("download_url"), QStringLiteral("http://198.51.100.7/orvel.zip")}};
    QTest::newRow("another scheme") << QVariantMap{
        {QStringLiteral("download_url"), QStringLiteral("ftp://127.0.0.1/orvel.zip")}};
}

void TestQelUpdater::unusableAddressDoesNothing()
{
    QFETCH(QVariantMap, status);
    QelUpdater &updater = makeUpdater();
    updater.updateClicked(status);
    QVERIFY(!updater.isUpdating());
    QCoreApplication::processEvents();
    QCOMPARE(opened_, QList<QUrl>());
    QCOMPARE(presenter_.alerts.size(), 0);
    QCOMPARE(server_->requests(), 0);
}

void TestQelUpdater::secondClickDuringAnInstallationIsIgnored()
{
    // No route is set for this address, so the server answers 404 and the installation ends
    // quickly with an alert.
    const QVariantMap status{{QStringLiteral("download_url"), server_->url("/orvel.zip").toString()}};
    QelUpdater &updater = makeUpdater();
    updater.updateClicked(status);
    QVERIFY(updater.isUpdating());
    updater.updateClicked(status);
    QTRY_COMPARE_WITH_TIMEOUT(presenter_.alerts.size(), 1, 20000);
    QVERIFY(!updater.isUpdating());
    // One request and one alert for two clicks show that the second neither started a download nor
    // queued one for later.
    QCOMPARE(server_->requests(), 1);
    QCOMPARE(presenter_.alerts[0].body,
        QStringLiteral("download refused (the server answered 404)\n\nYou can download it from orvel.org."));

    // Once answered, the button works again.
    updater.updateClicked(status);
    QVERIFY(updater.isUpdating());
    QTRY_COMPARE_WITH_TIMEOUT(presenter_.alerts.size(), 2, 20000);
    QCOMPARE(server_->requests(), 2);
}

// The alert of a failed update, as the user reads it; the program runs once
// more for a French-speaking user.
void TestQelUpdater::failureAlertInTheUsersLanguage_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<QString>("signature"); // empty: the right one
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("download refused")
        << 404 << QString()
        << QStringLiteral("download refused (the server answered 404)\n\nYou can download it from orvel.org.")
        << QStringLiteral("téléchargement refusé (le serveur a répondu 404)\n\nVous pouvez la télécharger à la main "
                          "sur orvel.org.");
    QTest::newRow("invalid signature")
        << 200 << QStringLiteral("not*base64")
        << QStringLiteral("invalid signature: the archive is not the one the maker signed\n\nYou can download it "
                          "from orvel.org.")
        << QStringLiteral("signature invalide : l'archive n'est pas celle que l'éditeur a signée\n\nVous pouvez la "
                          "télécharger à la main sur orvel.org.");
}

// The language is fixed for the whole process, so a run checks one of the two columns and the
// other is covered by starting the program again under the other language.
void TestQelUpdater::failureAlertInTheUsersLanguage()
{
    QFETCH(int, httpStatus);
    QFETCH(QString, signature);
    QFETCH(QString, english);
    QFETCH(QString, french);
    const QByteArray zip = makeZip(
        bundleEntries(QStringLiteral("Orvel.app"), identifier, QStringLiteral("2"), QStringLiteral("/nonexistent/marker")));
    server_->route(QStringLiteral("/orvel.zip"), {httpStatus, zip, {}});
    // The updater stays alive after this statement because updater_ owns it; the reference
    // returned by makeUpdater() is not the owner.
    makeUpdater().updateClicked(QVariantMap{{QStringLiteral("download_url"), server_->url("/orvel.zip").toString()},
                                            {QStringLiteral("signature"), signature.isEmpty() ? keys_.sign(zip) : signature}});
    QTRY_COMPARE_WITH_TIMEOUT(presenter_.alerts.size(), 1, 20000);
    QCOMPARE(presenter_.alerts[0].title, uiLanguage() == QLatin1String("fr") ? QStringLiteral("La mise à jour n'a pas pu s'installer")
                                                    : QStringLiteral("The update could not be installed"));
    QCOMPARE(presenter_.alerts[0].body, uiLanguage() == QLatin1String("fr") ? french : english);
    QCOMPARE(presenter_.alerts[0].buttons, QStringList());
    QCOMPARE(quits_, 0);
}

void TestQelUpdater::scriptPutsTheOldBundleBackWhenTheCopyFails()
{
    const QMap<QString, QByteArray> before = snapshot(installed_);
    const QString temporary = tmp_ + QStringLiteral("/qel-update-TEST");
    QVERIFY(QDir().mkpath(temporary + QStringLiteral("/x")));

    // The program the script waits for has already ended.
    QProcess ended;
    // The shell prints its own pid and ends. Once waitForFinished() has collected it, the number
    // belongs to no process, unless the system has already handed it out again.
    ended.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const qint64 pid = ended.readAllStandardOutput().trimmed().toLongLong();
    // toLongLong() gives 0 for unreadable output, and the script refuses pid 0, so the test would
    // take a different path from the one it is meant to check.
    QVERIFY(pid > 0);

    // The new bundle is missing, so the copy fails.
    QProcess shell;
    // With `sh -c`, the first argument after the text becomes $0, hence the extra "sh". The
    // installed bundle, the new bundle and the temporary folder then arrive as $1, $2 and $3, and
    // their order must match what the script expects.
    shell.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QelInstallScript::text(pid), QStringLiteral("sh"), installed_,
            temporary + QStringLiteral("/x/Orvel.app"), temporary});
    QVERIFY(shell.waitForFinished(20000));
    QCOMPARE(shell.exitStatus(), QProcess::NormalExit);

    QCOMPARE(snapshot(installed_), before);
    QVERIFY(!QFileInfo::exists(installed_ + QStringLiteral(".old")));
    QVERIFY(!QFileInfo::exists(temporary));
    // What is installed, the old version, is started again.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(markers_ + QStringLiteral("/old-started")), 20000);
}

void TestQelUpdater::scriptGivesUpOnAProcessItCannotWaitFor_data()
{
    QTest::addColumn<qint64>("pid"); // 0 here: a process that keeps running
    // `kill -0 0` asks about the whole process group, and `kill -0 1` about
    // init: both would keep the script waiting for ever.
    QTest::newRow("pid 0") << qint64(0);
    QTest::newRow("pid 1") << qint64(1);
    // A negative number makes kill address a process group, here group 7, instead of one process.
    QTest::newRow("negative pid") << qint64(-7);
    // The value -1 is not passed on: the test starts a long sleep and puts that process's pid in
    // its place.
    QTest::newRow("still running after the wait") << qint64(-1);
}

void TestQelUpdater::scriptGivesUpOnAProcessItCannotWaitFor()
{
    QFETCH(qint64, pid);
    if (pid == -1) {
        standIn_.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        QVERIFY(standIn_.waitForStarted());
        pid = standIn_.processId();
    }
    const QString temporary = tmp_ + QStringLiteral("/qel-update-TEST");
    const QString fresh = temporary + QStringLiteral("/x/Orvel.app");
    // The new bundle is complete, so the pid is the only reason for the script to stop. A script
    // that went on would replace the installed bundle and leave the new marker.
    writeFile(fresh + QStringLiteral("/Info.json"), infoJson(identifier, QStringLiteral("2")));
    writeFile(fresh + QStringLiteral("/bin/orvel"), markerScript(markers_ + QStringLiteral("/new-started")), executable);
    const QMap<QString, QByteArray> before = snapshot(installed_);

    QProcess shell;
    // The second argument shortens the wait, so the row with a process that keeps running finishes
    // well within the timeout below.
    shell.start(QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QelInstallScript::text(pid, 1), QStringLiteral("sh"), installed_, fresh, temporary});
    // The result is kept and checked after the kill, because a failing QVERIFY leaves the function
    // at once and a script that waits for ever has to be stopped first.
    const bool ended = shell.waitForFinished(20000);
    if (!ended) {
        shell.kill();
        shell.waitForFinished();
    }
    QVERIFY(ended);
    QCOMPARE(shell.exitCode(), 1);
    QCOMPARE(snapshot(installed_), before);
    QVERIFY(!QFileInfo::exists(temporary));
    QVERIFY(!QFileInfo::exists(markers_ + QStringLiteral("/old-started")));
    QVERIFY(!QFileInfo::exists(markers_ + QStringLiteral("/new-started")));
}

void TestQelUpdater::killedInstallLeavesAWholeBundle_data()
{
    // The script's commands go through a stand-in that, at the chosen call
    // ("command:how many calls"), does part of the work or none and then kills
    // the script with everything it started, as a logout or a power cut would.
    QTest::addColumn<QString>("crashAt");
    QTest::addColumn<bool>("partly");   // the fatal call did part of its work first
    QTest::addColumn<bool>("leftover"); // a half copy of an earlier attempt lies beside the bundle
    // The numbers count calls by command name, so these rows follow the script's order: rm of the
    // half copy, cp, rm of an earlier old bundle, mv, rm of the bundle just replaced, setsid for
    // the relaunch, rm of the temporary folder. Adding or moving one of these commands in the
    // script shifts the numbers, and the rows must change with it.
    QTest::newRow("removing the half copy of an earlier attempt") << "rm:1" << true << true;
    QTest::newRow("as the copy starts") << "cp:1" << false << false;
    QTest::newRow("midway through the copy") << "cp:1" << true << false;
    QTest::newRow("midway through the copy, after an earlier attempt") << "cp:1" << true << true;
    QTest::newRow("removing an earlier old bundle") << "rm:2" << false << false;
    QTest::newRow("before the old bundle moves aside") << "mv:1" << false << false;
    QTest::newRow("removing the old bundle") << "rm:3" << true << false;
    QTest::newRow("before the relaunch") << "setsid:1" << false << false;
    QTest::newRow("removing the temporary folder") << "rm:4" << true << false;
}

void TestQelUpdater::killedInstallLeavesAWholeBundle()
{
    QFETCH(QString, crashAt);
    QFETCH(bool, partly);
    QFETCH(bool, leftover);

    const QString temporary = tmp_ + QStringLiteral("/qel-update-TEST");
    const QString fresh = temporary + QStringLiteral("/x/Orvel.app");
    writeFile(fresh + QStringLiteral("/Info.json"), infoJson(identifier, QStringLiteral("2")));
    writeFile(fresh + QStringLiteral("/bin/orvel"), markerScript(markers_ + QStringLiteral("/new-started")), executable);
    // Twenty files of 4096 bytes, filled with the letters a to t, give the copy something to leave
    // half done. Their contents differ, so a file that is missing or swapped shows in the
    // snapshot.
    for (int i = 0; i < 20; ++i)
        writeFile(fresh + QStringLiteral("/Resources/part%1").arg(i), QByteArray(4096, char('a' + i)));
    // The stale file has the same name as one in the new bundle but other contents, so it would
    // show if the script copied over the leftovers instead of removing them first.
    if (leftover)
        writeFile(installed_ + QStringLiteral(".new/Resources/part0"), "half");
    // These two snapshots are the only acceptable outcomes. They are taken before the script runs,
    // since it may move or delete either tree.
    const QMap<QString, QByteArray> oldBundle = snapshot(installed_);
    const QMap<QString, QByteArray> newBundle = snapshot(fresh);

    const QString wrappers = root_->filePath(QStringLiteral("wrappers"));
    const QString state = root_->filePath(QStringLiteral("calls"));
    QVERIFY(QDir().mkpath(wrappers) && QDir().mkpath(state));
    // One script plays four commands and learns which from the name of the link it was called by.
    // It restores the real PATH first, or its own cp and rm would come back here. It then counts
    // the call: if the file for rm holds 1, this is rm:2. At the chosen call it may do damage,
    // copying without the program or deleting two files from the first folder named, and kills its
    // process group. Other calls pass to the real command.
    writeFile(wrappers + QStringLiteral("/step"),
        "#!/bin/sh\n"
        "name=${0##*/}\n"
        "export PATH=\"$REAL_PATH\"\n"
        "n=$(( $(cat \"$CALLS/$name\" 2>/dev/null || echo 0) + 1 ))\n"
        "echo \"$n\" > \"$CALLS/$name\"\n"
        "if [ \"$name:$n\" = \"$CRASH_AT\" ]; then\n"
        "  if [ -n \"$PARTLY\" ]; then\n"
        "    for last; do :; done\n"
        "    case $name in\n"
        "      cp) cp \"$@\"; rm -f \"$last/bin/orvel\" ;;\n"
        "      rm) for target; do [ -d \"$target\" ] && { rm -f \"$target/Info.json\" \"$target/Resources/part0\"; break; }; done ;;\n"
        "    esac\n"
        "  fi\n"
        "  kill -KILL 0\n"
        "fi\n"
        "exec \"$name\" \"$@\"\n",
        executable);
    // The relative target is resolved in the link's own folder, so the links lead to the step
    // script beside them.
    for (const char *name : {"cp", "mv", "rm", "setsid"})
        QVERIFY(QFile::link(QStringLiteral("step"), wrappers + QLatin1Char('/') + QLatin1String(name)));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString realPath = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("REAL_PATH"), realPath);
    // The wrappers come first in the search path, so they catch the commands that the script calls
    // by bare name; a command written with its full path would be neither counted nor interrupted.
    environment.insert(QStringLiteral("PATH"), wrappers + QLatin1Char(':') + realPath);
    environment.insert(QStringLiteral("CALLS"), state);
    environment.insert(QStringLiteral("CRASH_AT"), crashAt);
    // The wrapper tests for a non-empty PARTLY, so leaving it unset is what makes the fatal call
    // do nothing before the kill.
    if (partly)
        environment.insert(QStringLiteral("PARTLY"), QStringLiteral("1"));

    // The program the script waits for has already ended: its own pid is
    // long gone by the time the script looks.
    QProcess ended;
    ended.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo $$")});
    QVERIFY(ended.waitForFinished());
    const qint64 pid = ended.readAllStandardOutput().trimmed().toLongLong();

    // A session of its own, so that the kill takes the script and its children only.
    QProcess shell;
    shell.setProcessEnvironment(environment);
    // The full path avoids the wrapper of the same name, so this start does not count as the
    // relaunch in the row setsid:1. The new session also gives the script its own process group,
    // which `kill -KILL 0` hits without reaching the test program.
    shell.start(QStringLiteral("/usr/bin/setsid"),
        {QStringLiteral("/bin/sh"), QStringLiteral("-c"), QelInstallScript::text(pid), QStringLiteral("sh"), installed_,
            fresh, temporary});
    QVERIFY(shell.waitForFinished(20000));
    // Shows that the chosen call was reached. If the script made fewer calls than the row expects,
    // it would end normally and the row would prove nothing.
    QCOMPARE(shell.exitStatus(), QProcess::CrashExit);

    // The next start.
    qelRecoverInterruptedInstall(installed_);
    const QMap<QString, QByteArray> now = snapshot(installed_);
    const bool isOld = now == oldBundle;
    const bool isNew = now == newBundle;
    // Either version will do, but not a mixture: the snapshots compare contents and permissions of
    // the whole tree. On failure the message lists the files that were found.
    QVERIFY2(isOld || isNew, qPrintable(QStringList(now.keys()).join(QLatin1Char(' '))));
    QVERIFY(!QFileInfo::exists(installed_ + QStringLiteral(".new")));
    QVERIFY(!QFileInfo::exists(installed_ + QStringLiteral(".old")));
    // In the rows that die after the relaunch, a program may already have left its marker. Both
    // are removed so that the check below reflects the start that follows here.
    QFile::remove(markers_ + QStringLiteral("/old-started"));
    QFile::remove(markers_ + QStringLiteral("/new-started"));
    QProcess program;
    // Starting the bundle shows that its program can be executed, and the marker shows that it is
    // the version the snapshot identified.
    program.start(installed_ + QStringLiteral("/bin/orvel"), {});
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QFileInfo::exists(markers_ + (isNew ? QStringLiteral("/new-started") : QStringLiteral("/old-started"))));
}

void TestQelUpdater::runToolReportsExitStatus_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // a pattern of the whole text; empty: success
    // Escapes text for use in a pattern, so that the parentheses in the messages match themselves
    // instead of forming a group.
    const auto exactly = [](const char *text) { return QRegularExpression::escape(QString::fromUtf8(text)); };
    QTest::newRow("exit 0") << QStringLiteral("/bin/sh") << QStringList{"-c", "exit 0"} << QString();
    QTest::newRow("exit 3") << QStringLiteral("/bin/sh") << QStringList{"-c", "exit 3"}
                            << exactly("/bin/sh failed (exit status 3)");
    // Orvel's words name the cause and carry the system's reason, whose
    // wording around it differs between Qt releases.
    QTest::newRow("does not start") << QStringLiteral("/nonexistent/tool") << QStringList{}
                                    << exactly("/nonexistent/tool could not be started (") + QStringLiteral(".*")
                                           + exactly("No such file or directory") + QStringLiteral(".*\\)");
}

void TestQelUpdater::runToolReportsExitStatus()
{
    QFETCH(QString, path);
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // Stays empty when runTool returns without throwing, which is how an exit status of 0 is
    // recognised below.
    QString raised;
    try {
        QelUpdater::runTool(path, arguments);
    } catch (const Err &e) {
        raised = e.description;
        // The exception carries its text twice, as a QString and as the bytes of what(); the two
        // must agree when read as UTF-8.
        QCOMPARE(QString::fromUtf8(e.what()), e.description);
    }
    if (error.isEmpty())
        QCOMPARE(raised, QString());
    else
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(error)).match(raised).hasMatch(), qPrintable(raised));
}

QTEST_MAIN(TestQelUpdater)
#include "tst_qelupdater.moc"
