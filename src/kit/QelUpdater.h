// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace orvel {

// What the updater needs from the program around it. The defaults are the real
// program's; tests replace them to observe quitting and the browser, and to
// point at a bundle of their own.
struct QelUpdaterHooks {
    // The running bundle folder; none when run from a build tree or a system
    // package (MainBundle::path()).
    std::function<std::optional<QString>()> bundlePath;
    // Opens a web address in the user's browser.
    std::function<void(const QUrl &)> openUrl;
    // Ends the program once the install script is running.
    std::function<void()> quit;
    // The process the install script waits for before it swaps the bundles.
    std::function<qint64()> processId;

    static QelUpdaterHooks defaults();
};

// Replaces the running bundle with the release a status document announces:
// downloads the archive, checks the maker's signature over its exact bytes,
// unpacks it into a private temporary folder, finds the new bundle and hands
// the swap and relaunch to a shell script, then quits. A bundle it cannot
// replace (translocated, in a folder it may not write, or no bundle at all:
// a build tree, or a system package whose files its package manager owns)
// gets the archive opened in the browser instead. Every failure ends in one
// alert; the running version stays in use.
//
// Main thread only. The download is asynchronous; unpacking blocks.
class QelUpdater : public QObject {
    Q_OBJECT
public:
    // The maker's Ed25519 update-signing key (32 raw bytes).
    static QByteArray compiledInKey();
    // Largest archive accepted; a larger body is refused while it arrives.
    static constexpr qint64 defaultMaxDownloadBytes = 256LL * 1024 * 1024;

    explicit QelUpdater(QByteArray publicKey = compiledInKey(), QelUpdaterHooks hooks = QelUpdaterHooks::defaults());
    ~QelUpdater() override;

    // The instance the program uses, with the compiled-in key; never destroyed.
    static QelUpdater &shared();

    // The update button. Reads "download_url" from the status document now and
    // "signature" from `status()` again once the download has finished, so a
    // document replaced meanwhile supplies its newer signature. Does nothing
    // while an installation runs, or without a usable "download_url".
    void updateClicked(std::function<QVariantMap()> status);
    void updateClicked(const QVariantMap &status);

    // True from an accepted updateClicked until the program is told to quit or
    // the failure alert has been answered.
    bool isUpdating() const { return updating_; }

    // The slowest average rate a download may keep: the whole transfer is
    // given up after the size limit divided by this rate (about 34 minutes for
    // the default limit).
    static constexpr qint64 defaultMinimumDownloadRate = 128 * 1024;

    void setMaxDownloadBytes(qint64 bytes) { maxDownloadBytes_ = bytes; }
    void setMinimumDownloadRate(qint64 bytesPerSecond) { minimumDownloadRate_ = std::max<qint64>(1, bytesPerSecond); }

    // Runs `path` with `arguments` and waits for it. Raises Err::toolFailed on
    // a non-zero exit status, and an Err with the system's description when it
    // cannot be started or does not exit normally.
    static void runTool(const QString &path, const QStringList &arguments);

    // The first folder under `in` whose name ends in ".app" and whose Info.json
    // has CFBundleIdentifier equal to `bundleIdentifier`. Ordinary folders are
    // entered (hidden ones too), non-matching bundles are not, links are never
    // followed. Entries are visited in name order, depth first.
    static std::optional<QString> findApp(const QString &in, const QString &bundleIdentifier);

    // Whether the program may replace the bundle at `bundlePath`: it is not
    // translocated and its parent folder accepts new entries. Checked by
    // creating and removing a probe folder there, because permission bits say
    // nothing for root (who is still refused by read-only or immutable folders).
    static bool canReplace(const QString &bundlePath);

    // The archive address the updater accepts: https, or http to a loopback host.
    static bool isAcceptableArchiveUrl(const QUrl &url);

    // The failure alert's informative text for an error text.
    static QString failureBody(const QString &errorText);
    static QString failureTitle();

private:
    void installUpdate(const QUrl &archive, const QString &bundle, const QString &identifier);
    void finishInstall(const QByteArray &archiveBytes, const QString &bundle, const QString &identifier);
    void fail(const QString &errorText);
    QNetworkAccessManager &network();

    QByteArray publicKey_;
    QelUpdaterHooks hooks_;
    std::function<QVariantMap()> status_;
    std::unique_ptr<QNetworkAccessManager> network_;
    qint64 maxDownloadBytes_ = defaultMaxDownloadBytes;
    qint64 minimumDownloadRate_ = defaultMinimumDownloadRate;
    bool updating_ = false;
};

} // namespace orvel
