// SPDX-License-Identifier: MIT
#include "QelUpdater.h"

#include "MainBundle.h"
#include "QelAlert.h"
#include "QelArchive.h"
#include "QelErr.h"
#include "QelInstallScript.h"
#include "QelKit.h"
#include "QelSignature.h"
#include "QelStatusUrl.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace orvel {

namespace {

// The maker's update-signing public key; its private half signs each release.
constexpr char updateSigningKey[] = "pcLhSHX8r9POZmT9ihsRELYkqcEfBtp+dnPd11OqM/M=";

// Where the failure alert sends the user to download the release by hand.

Err systemError(const QString &path)
{
    // Reads errno, so it has to be called straight after the system call that failed.
    return Err(path + QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(errno)));
}

// A private folder: only the user may read what is unpacked there before the
// script copies it into place.
void makePrivateFolder(const QString &path)
{
    // The mode is given at creation, so there is no moment with wider access. mkdir also fails on
    // an existing path, so a folder already there is never reused.
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0)
        throw systemError(path);
}

// A missing entry or one of another type gives an empty string; the number 42 is not turned into
// "42".
QString textEntry(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// A redirect may not lead somewhere the first address could not, nor downgrade
// https.
bool acceptableRedirect(const QUrl &from, const QUrl &to)
{
    // The target has to pass on its own first. A loopback http address would pass, yet it is still
    // refused when the download began with https.
    if (!QelUpdater::isAcceptableArchiveUrl(to))
        return false;
    return !(from.scheme() == QLatin1String("https") && to.scheme() != QLatin1String("https"));
}

} // namespace

// The braces fill the hooks by position, so these must stay in the order of the struct's fields.
QelUpdaterHooks QelUpdaterHooks::defaults()
{
    return {
        [] { return MainBundle::path(); },
        [](const QUrl &url) { QDesktopServices::openUrl(url); },
        [] { QCoreApplication::quit(); },
        [] { return QCoreApplication::applicationPid(); },
    };
}

QByteArray QelUpdater::compiledInKey()
{
    // A key that does not decode becomes an empty one, which verify() refuses because it is not 32
    // bytes long.
    return QelSignature::decodeBase64(QString::fromLatin1(updateSigningKey)).value_or(QByteArray());
}

QelUpdater::QelUpdater(QByteArray publicKey, QelUpdaterHooks hooks)
    : publicKey_(std::move(publicKey))
    , hooks_(std::move(hooks))
{
}

// Defined here because destroying network_ needs the complete QNetworkAccessManager type.
QelUpdater::~QelUpdater() = default;

QelUpdater &QelUpdater::shared()
{
    // Never deleted, so no destructor runs during static teardown, after the application object
    // may be gone.
    static QelUpdater *const instance = new QelUpdater();
    return *instance;
}

// Decides for the first address and, through acceptableRedirect(), for each redirect. https passes
// with any host, http only with a loopback host. QUrl keeps schemes in lower case, so a plain
// comparison is enough.
bool QelUpdater::isAcceptableArchiveUrl(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && qelIsLoopbackHost(url.host());
}

bool QelUpdater::canReplace(const QString &bundlePath)
{
    // macOS may run a downloaded app from a temporary read-only location; replacing that copy
    // would not reach the app the user keeps.
    if (bundlePath.contains(QLatin1String("/AppTranslocation/")))
        return false;
    const QString parent = QFileInfo(bundlePath).absolutePath();
    if (!QFileInfo(parent).isDir())
        return false;
    // Replacing the bundle means writing in its parent folder. Creating a real folder there tests
    // that directly, read-only volumes and access lists included, and the random name avoids
    // clashing with an existing entry.
    const QByteArray probe = QFile::encodeName(
        parent + QStringLiteral("/.qel-write-probe-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (::mkdir(probe.constData(), 0700) != 0)
        return false;
    ::rmdir(probe.constData());
    return true;
}

QString QelUpdater::failureTitle()
{
    return QCoreApplication::translate("QelUpdater", "The update could not be installed");
}

QString QelUpdater::failureBody(const QString &errorText)
{
    const QString site = kitWebSiteHost();
    return errorText + QStringLiteral("\n\n")
        //: %1 is the web site the update comes from
        + QCoreApplication::translate("QelUpdater", "You can download it from %1.").arg(site);
}

// Wraps a fixed document, so the address and the signature are both read from this same copy.
void QelUpdater::updateClicked(const QVariantMap &status)
{
    updateClicked([status] { return status; });
}

// The function is called twice: here for the address, and in finishInstall() for the signature. A
// click during a running update is ignored, and an absent or unacceptable address ends the call
// silently with updating_ still clear.
void QelUpdater::updateClicked(std::function<QVariantMap()> status)
{
    if (updating_)
        return;
    const QString address = textEntry(status(), QStringLiteral("download_url"));
    const QUrl archive(address, QUrl::StrictMode);
    if (address.isEmpty() || !isAcceptableArchiveUrl(archive))
        return;

    // When the app cannot be replaced where it is, the archive opens through the hook instead. No
    // update has begun then, so updating_ is not set.
    const std::optional<QString> bundle = hooks_.bundlePath();
    if (!bundle || !canReplace(*bundle)) {
        hooks_.openUrl(archive);
        return;
    }
    // The identifier comes from the installed bundle before the download; findApp() later accepts
    // only an app that carries the same one.
    const QString bundleFolder = QFileInfo(*bundle).absoluteFilePath();
    const QString identifier
        = textEntry(MainBundle::infoAt(bundleFolder).value_or(QVariantMap()), QStringLiteral("CFBundleIdentifier"));

    // Set before the call is queued, so a second click arriving before the event loop turns is
    // already refused. fail() and finishInstall() clear it.
    updating_ = true;
    status_ = std::move(status);
    // Queued so that the click handler returns first; the captured copies outlive this call.
    QMetaObject::invokeMethod(
        this, [this, archive, bundleFolder, identifier] { installUpdate(archive, bundleFolder, identifier); },
        Qt::QueuedConnection);
}

QNetworkAccessManager &QelUpdater::network()
{
    if (!network_)
        network_ = std::make_unique<QNetworkAccessManager>();
    return *network_;
}

// Starts the transfer and returns. Every way it can end, refusals included, arrives in the
// finished handler, which calls either fail() or finishInstall().
void QelUpdater::installUpdate(const QUrl &archive, const QString &bundle, const QString &identifier)
{
    QNetworkRequest request(archive);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // With this policy Qt holds each redirect until redirectAllowed() is emitted, which the
    // redirected handler does only for acceptable targets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(60 * 1000);

    QNetworkReply *reply = network().get(request);
    struct Download {
        QByteArray body;
        QString refusal; // why the transfer was cut off; empty while it runs
    };
    // Shared, because the handlers run long after this function has returned.
    auto download = std::make_shared<Download>();
    const qint64 cap = maxDownloadBytes_;
    auto refuse = [reply, download](const QString &cause) {
        // The first cause wins; a later one would hide the real reason.
        if (!download->refusal.isEmpty())
            return;
        // Recorded before the abort, because abort() emits finished at once and that handler
        // recognises a refusal by this text.
        download->refusal = cause;
        reply->abort();
    };

    // The idle limit above does nothing against a server that sends a byte now
    // and then; the whole transfer gets a limit of its own, from the largest
    // archive allowed and the slowest rate still worth waiting for.
    const qint64 deadlineSeconds = std::max<qint64>(1, (cap + minimumDownloadRate_ - 1) / minimumDownloadRate_);
    // A child of the reply, so it is deleted along with it.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply,
        [refuse, deadlineSeconds] { refuse(Err::tooSlowCause(deadlineSeconds)); });
    // The division rounds up: a cap of 1000 bytes at a minimum rate of 300 per second gives (1000
    // + 299) / 300 = 4 seconds, and the result is never below 1.
    deadline->start(std::chrono::seconds(deadlineSeconds));

    // Each hop is compared with the first address, not the previous hop, so a chain that began
    // with https cannot pass through http at any step.
    connect(reply, &QNetworkReply::redirected, reply, [reply, archive, refuse](const QUrl &to) {
        if (acceptableRedirect(archive, to))
            emit reply->redirectAllowed();
        else
            refuse(Err::unsafeRedirectCause());
    });
    // Stops an archive announced as too large before its body is collected. A server may leave the
    // length out, so readyRead counts the bytes as well.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, refuse] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            refuse(Err::tooLargeCause(cap));
    });
    // A body of exactly cap bytes is accepted; one byte more is refused.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, download, cap, refuse] {
        if (!download->refusal.isEmpty())
            return;
        download->body += reply->readAll();
        if (download->body.size() > cap)
            refuse(Err::tooLargeCause(cap));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, deadline, download, bundle, identifier, cap] {
        // What follows may run a modal alert: the limit no longer applies.
        deadline->stop();
        // Deferred, since the reply is still emitting the signal being handled.
        reply->deleteLater();
        // Checked first: a refusal aborts the reply, which also sets a network error, and that
        // error would otherwise be reported instead of the cause.
        if (!download->refusal.isEmpty())
            return fail(Err::downloadRefused(download->refusal).description);
        const QNetworkReply::NetworkError error = reply->error();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Errors in these ranges mean the server did answer, with a status
        // other than 200.
        const bool answeredOtherwise
            = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
            || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
        // Reports the status itself, such as 404, instead of Qt's own error text.
        if (answeredOtherwise)
            return fail(Err::downloadRefused(Err::httpStatusCause(status)).description);
        // What remains here got no usable answer, such as a failed lookup, a lost connection or
        // the idle timeout, so Qt's description is shown.
        if (error != QNetworkReply::NoError)
            return fail(reply->errorString());
        // Qt does not treat other 2xx answers, such as 204, as errors, but they do not bring the
        // archive.
        if (status != 200)
            return fail(Err::downloadRefused(Err::httpStatusCause(status)).description);
        // Picks up bytes not yet delivered through readyRead, so the limit has to be tested once
        // more.
        download->body += reply->readAll();
        if (download->body.size() > cap)
            return fail(Err::downloadRefused(Err::tooLargeCause(cap)).description);
        finishInstall(download->body, bundle, identifier);
    });
}

// Each step throws Err on failure, and the single catch turns it into the alert. The signature is
// checked before anything is written, so unverified bytes never reach the disk or the unpacker.
void QelUpdater::finishInstall(const QByteArray &archiveBytes, const QString &bundle, const QString &identifier)
{
    try {
        // The signature is read only now: a document replaced during the
        // download brings the signature of the archive it names.
        QelSignature::verify(archiveBytes, textEntry(status_(), QStringLiteral("signature")), publicKey_);

        const QString temporary = QDir(QDir::tempPath())
                                      .absoluteFilePath(QStringLiteral("qel-update-")
                                          + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        makePrivateFolder(temporary);

        const QString zip = temporary + QStringLiteral("/u.zip");
        QFile file(zip);
        // NewOnly refuses a file that already exists. A short write, as on a full disk, or a
        // failed flush also counts as an error, so a truncated archive is not unpacked.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(archiveBytes) != archiveBytes.size()
            || !file.flush())
            throw Err(file.errorString());
        // Closed before extractZip() opens the same file by its path.
        file.close();

        // A folder of its own keeps the archive file out of what findApp() searches.
        const QString unpacked = temporary + QStringLiteral("/x");
        makePrivateFolder(unpacked);
        QelArchive::extractZip(zip, unpacked);

        const std::optional<QString> found = findApp(unpacked, identifier);
        if (!found)
            throw Err::appNotFound();
        // A signed archive of an older release is still the maker's: without
        // this, a replayed status document could bring back an old fault.
        const qint64 runningBuild = MainBundle::buildNumber(MainBundle::infoAt(bundle).value_or(QVariantMap()));
        // An equal build is refused as well: 42 over a running 42 throws, 43 goes on.
        const qint64 newBuild = MainBundle::buildNumber(MainBundle::infoAt(*found).value_or(QVariantMap()));
        if (newBuild <= runningBuild)
            throw Err::notNewer(newBuild, runningBuild);

        // The paths travel as arguments, never inside the script's text.
        QProcess shell;
        // After -c and the text, "sh" becomes $0, so the script sees the bundle as $1, the new app
        // as $2 and the temporary folder as $3. Quotes or spaces in a path cannot change the
        // script.
        shell.setProgram(QStringLiteral("/bin/sh"));
        shell.setArguments({QStringLiteral("-c"), QelInstallScript::text(hooks_.processId()), QStringLiteral("sh"),
            bundle, *found, temporary});
        shell.setStandardInputFile(QProcess::nullDevice());
        shell.setStandardOutputFile(QProcess::nullDevice());
        shell.setStandardErrorFile(QProcess::nullDevice());
        // Detached, so the script outlives this process, whose id it was given.
        if (!shell.startDetached())
            throw Err(shell.errorString());
    } catch (const Err &error) {
        return fail(error.description);
    }
    // Reached only once the script has started. The default hook merely asks the event loop to
    // end, so control comes back here, and clearing the flag allows another update if the program
    // keeps running.
    hooks_.quit();
    updating_ = false;
}

void QelUpdater::fail(const QString &errorText)
{
    // The flag is cleared only after the alert returns, so clicks made while it is open start
    // nothing.
    runAlert(QelAlert{failureTitle(), failureBody(errorText), {}});
    updating_ = false;
}

// Blocks the calling thread until the tool ends, with no time limit (-1). Failing to start,
// crashing and a non-zero exit code each raise their own error.
void QelUpdater::runTool(const QString &path, const QStringList &arguments)
{
    QProcess tool;
    tool.setProgram(path);
    tool.setArguments(arguments);
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start();
    if (!tool.waitForStarted(-1))
        throw Err::toolDidNotStart(path, tool.errorString());
    tool.waitForFinished(-1);
    if (tool.exitStatus() != QProcess::NormalExit)
        throw Err::toolCrashed(path, tool.errorString());
    if (tool.exitCode() != 0)
        throw Err::toolFailed(path, tool.exitCode());
}

// Searches depth first in name order and returns the first match; a bundle with another identifier
// is passed over.
std::optional<QString> QelUpdater::findApp(const QString &in, const QString &bundleIdentifier)
{
    const QFileInfoList entries = QDir(in).entryInfoList(
        QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // Links are not followed, so the search cannot leave the unpacked folder or run in a loop.
        if (entry.isSymLink() || !entry.isDir())
            continue;
        // A folder named just ".app" has no name before the suffix; it is searched like any plain
        // folder.
        if (entry.fileName().endsWith(QLatin1String(".app")) && entry.fileName() != QLatin1String(".app")) {
            const std::optional<QVariantMap> info = MainBundle::infoAt(entry.absoluteFilePath());
            // textEntry() gives an empty string for a missing identifier too, so the type test
            // keeps such a bundle from matching an empty bundleIdentifier.
            if (info && textEntry(*info, QStringLiteral("CFBundleIdentifier")) == bundleIdentifier
                && info->value(QStringLiteral("CFBundleIdentifier")).typeId() == QMetaType::QString)
                return entry.absoluteFilePath();
            continue; // nothing inside a bundle that is not ours is examined
        }
        if (const std::optional<QString> nested = findApp(entry.absoluteFilePath(), bundleIdentifier))
            return nested;
    }
    return std::nullopt;
}

} // namespace orvel
