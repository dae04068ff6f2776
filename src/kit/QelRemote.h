// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Scheduler.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace orvel {

class SettingsStore;

struct QelRemoteOptions {
    // Seconds a request may go without receiving anything before it is given up.
    double timeout = 10;
    // Seconds a whole request may take, however steadily the body trickles in.
    double overallTimeout = 15;
    // The bundle's information keys; MainBundle::info() when empty.
    std::function<QVariantMap()> bundleInfo;
};

// The kit's remote status: tells the program when a newer build exists. At
// launch it takes back the cached status document, fetches the current one
// at once and then every 30 minutes, and after the launch-time fetch only
// offers a newer build. The manual check answers with an alert in every case.
// Instances live on the main thread; the program uses the shared one through
// the class-level entry points, tests make their own.
class QelRemote final : public QObject {
    Q_OBJECT
public:
    static constexpr double refreshInterval = 1800;
    static constexpr qint64 maxBodySize = 64 * 1024;
    static inline const QString statusKey = QStringLiteral("qel.remote.status");
    static inline const QString skippedKey = QStringLiteral("qel.remote.skipped");
    // The status server, scheme and host; https except on the loopback.
    static inline const QString originKey = QStringLiteral("qel.remote.origin");
    static inline const QString defaultOrigin = QStringLiteral("https://orvel.org");

    // At launch: takes back the cached document, fetches at once and every 30 minutes.
    static void start(const QString &app);
    // The "Check for Updates…" command: answers with an alert in every case.
    static void checkNow();
    // What the new-version alert's first button runs, with the status document
    // (archive address and signature). By default nothing.
    static void setInstallHandler(std::function<void(const QVariantMap &status)> handler);
    // The process-wide instance, made on first use and kept until the process
    // ends. Main thread only.
    static QelRemote &shared();

    QelRemote(Scheduler &scheduler, SettingsStore &store, QelRemoteOptions options = {}, QObject *parent = nullptr);
    ~QelRemote() override;
    QelRemote(const QelRemote &) = delete;
    QelRemote &operator=(const QelRemote &) = delete;

    // The body of start(app): once only; later calls change nothing.
    void launch(const QString &app);
    // The body of checkNow(): fetch, then the new-version, up-to-date or
    // could-not-check alert; checkFinished() follows the alert.
    void check();
    // Fetches the status document; `done` gets true when one was received and
    // accepted. With `offer`, a newer build that was not skipped is offered
    // before `done` runs. Always completes later, never inside the call.
    void fetch(bool offer, std::function<void(bool accepted)> done = {});
    // The new-version alert; `manual` leaves out the skip button.
    void offerUpdate(bool manual);
    // The new-version alert's first button: hands the document to the installer.
    void updateClicked();

    const QString &app() const { return app_; }
    const QVariantMap &status() const { return status_; }
    bool isStarted() const { return started_; }

    // Read from the bundle each time.
    qint64 buildNumber() const;
    QString shortVersion() const;
    QString displayName() const;
    // "latest_build" of the document, 0 when absent or not a whole number.
    qint64 latestBuild() const;

signals:
    void fetchFinished(bool accepted);
    void checkFinished();

private:
    bool accept(const QByteArray &body);
    void offerIfWanted();
    QVariantMap bundleInfo() const;

    Scheduler &scheduler_;
    SettingsStore &store_;
    QelRemoteOptions options_;
    QNetworkAccessManager network_;
    QString app_;
    QVariantMap status_;
    std::optional<Scheduler::Handle> timer_;
    bool started_ = false;
};

} // namespace orvel
