// SPDX-License-Identifier: MIT
#include "QelRemote.h"

#include "MainBundle.h"
#include "QelAlert.h"
#include "QelStatusDocument.h"
#include "QelStatusRequest.h"
#include "QelStatusUrl.h"
#include "core/Logging.h"
#include "core/SettingsStore.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>

#include <cmath>

namespace orvel {

namespace {

// The translators' context of the update check's alerts.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QelRemote)
};

// Fetches a status document, keeps the last accepted one in status_ and in the settings store, and
// offers an update when it names a higher build than the running one. The public entry points move
// to the main thread; start() and checkNow() then use the shared object. launch() and check() both
// go through fetch(), where accept() replaces status_ before any comparison is made. Choosing to
// update hands status_ to the install handler, which is kept outside the object so that it can be
// set before one exists.
std::function<void(const QVariantMap &)> &installHandler()
{
    static std::function<void(const QVariantMap &)> handler;
    return handler;
}

// The entry points may be called from any thread; the work belongs to the main one.
void onMainThread(const std::function<void()> &body)
{
    // The direct call also covers the application's own thread, where a blocking queued call would
    // wait for itself.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        body();
    else
        QMetaObject::invokeMethod(app, body, Qt::BlockingQueuedConnection);
}

// An empty string is still text; nullopt is kept for a missing value or another type, so callers
// can fall back.
std::optional<QString> text(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return std::nullopt;
}

} // namespace

void QelRemote::start(const QString &app)
{
    onMainThread([app] { shared().launch(app); });
}

void QelRemote::checkNow()
{
    onMainThread([] { shared().check(); });
}

void QelRemote::setInstallHandler(std::function<void(const QVariantMap &)> handler)
{
    // Capturing by reference works because onMainThread() returns after the body has run, while
    // the parameter is still alive.
    onMainThread([&handler] { installHandler() = std::move(handler); });
}

QelRemote &QelRemote::shared()
{
    // Never destroyed: it outlives the application object, and its timer runs
    // until the process ends.
    static QelRemote *const instance = new QelRemote(platform().scheduler(), SettingsStore::standard());
    return *instance;
}

QelRemote::QelRemote(Scheduler &scheduler, SettingsStore &store, QelRemoteOptions options, QObject *parent)
    : QObject(parent), scheduler_(scheduler), store_(store), options_(std::move(options))
{
}

QelRemote::~QelRemote()
{
    // launch() sets timer_, so an object that was never launched has nothing to cancel.
    if (timer_)
        scheduler_.cancel(*timer_);
}

void QelRemote::launch(const QString &app)
{
    // A second launch is ignored, even with another app name; it would otherwise add a second
    // timer.
    if (started_)
        return;
    started_ = true;
    app_ = app;
    // Starts from the document the last successful accept() stored. A stored value that is not a
    // map is ignored.
    const QVariant cached = store_.object(statusKey);
    if (cached.typeId() == QMetaType::QVariantMap)
        status_ = cached.toMap();
    // Only this first fetch may offer a build unasked.
    QMetaObject::invokeMethod(this, [this] { fetch(true); }, Qt::QueuedConnection);
    // These refreshes update status_ but pass false, so they do not raise an offer. The QPointer
    // turns a tick after destruction into a no-op.
    timer_ = scheduler_.every(refreshInterval, [self = QPointer<QelRemote>(this)] {
        if (self)
            self->fetch(false);
    });
}

void QelRemote::check()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The completion is kept by a request this object owns: it cannot outlive it.
            fetch(false, [this](bool accepted) {
                if (!accepted) {
                    runAlert({Texts::tr("Updates could not be checked"),
                              Texts::tr("Check the internet connection and try again."), {}});
                } else if (buildNumber() < latestBuild()) {
                    offerUpdate(true);
                } else {
                    const QString name = displayName();
                    const QString version = shortVersion();
                    //: An alert's title; %1 is the app's name, Orvel
                    runAlert({Texts::tr("%1 is up to date").arg(name),
                              //: %1 is the running version, such as 0.1.0
                              Texts::tr("Version %1 — no newer version for now.").arg(version), {}});
                }
                emit checkFinished();
            });
        },
        Qt::QueuedConnection);
}

void QelRemote::fetch(bool offer, std::function<void(bool)> done)
{
    auto finish = [this, offer, done = std::move(done)](bool accepted) {
        QPointer<QelRemote> self(this);
        if (accepted && offer)
            offerIfWanted(); // modal: the object may be gone afterwards
        if (!self)
            return;
        emit fetchFinished(accepted);
        if (done)
            done(accepted);
    };

    const std::optional<QUrl> url = qelStatusUrl(store_.string(originKey).value_or(defaultOrigin), app_);
    if (!url) {
        qCDebug(lcUpdate) << "no update check: the status origin is not a usable address";
        QMetaObject::invokeMethod(this, [finish] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(*url);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("X-Qel-App", (app_ + QLatin1Char('/') + QString::number(buildNumber())).toUtf8());
    new QelStatusRequest(network_, scheduler_, request, options_.timeout, options_.overallTimeout, maxBodySize,
                         [this, finish, url = *url](std::optional<QByteArray> body) {
                             const bool accepted = body && accept(*body);
                             qCDebug(lcUpdate).noquote()
                                 << "status document from" << url.toString() << ":"
                                 << (!body ? QStringLiteral("no answer") : accepted ? QStringLiteral("accepted, latest build %1").arg(latestBuild())
                                                                                   : QStringLiteral("refused (not a status document)"));
                             finish(accepted);
                         },
                         this);
}

bool QelRemote::accept(const QByteArray &body)
{
    // A rejected body leaves both status_ and the stored copy as they were.
    std::optional<QVariantMap> document = qelStatusDocument(body);
    if (!document)
        return false;
    // A whole replacement, never a merge: keys the server dropped are gone.
    status_ = std::move(*document);
    store_.setValue(statusKey, status_);
    return true;
}

void QelRemote::offerIfWanted()
{
    const qint64 latest = latestBuild();
    // Skipping silences one build, not the later ones: with 42 running and 43 skipped, 43 stays
    // quiet and 44 is offered.
    if (buildNumber() < latest && store_.integer(skippedKey) != latest)
        offerUpdate(false);
}

void QelRemote::offerUpdate(bool manual)
{
    const QString name = displayName();
    const QString version = shortVersion();
    const std::optional<QString> latestVersion = text(status_.value(QStringLiteral("latest_version")));
    const QString label = latestVersion.value_or(QString::number(latestBuild()));
    const std::optional<QString> notes = text(status_.value(QStringLiteral("notes")));
    const QString notesPart = notes && !notes->isEmpty() ? *notes + QStringLiteral("\n\n") : QString();

    //: An alert's title; %1 is the app's name, Orvel, %2 the new version
    QelAlert alert{Texts::tr("New version of %1: %2").arg(name, label),
                   //: %1 is the running version, such as 0.1.0
                   notesPart + Texts::tr("You have version %1. The app will relaunch by itself.").arg(version),
                   //: A button: install the new version now
                   {Texts::tr("Update"),
                    //: A button: not now
                    Texts::tr("Later")}};
    if (!manual)
        //: A button: do not offer this version again
        alert.buttons << Texts::tr("Skip this version");

    QPointer<QelRemote> self(this);
    const int answer = runAlert(alert);
    if (!self)
        return;
    if (answer == 1000)
        updateClicked();
    else if (answer == 1002 && !manual)
        store_.setValue(skippedKey, latestBuild());
}

void QelRemote::updateClicked()
{
    // Without a handler the click does nothing.
    if (const auto &handler = installHandler())
        handler(status_);
}

QVariantMap QelRemote::bundleInfo() const
{
    // Asked anew at each call; a function given in the options replaces the real bundle's keys.
    return options_.bundleInfo ? options_.bundleInfo() : MainBundle::info();
}

qint64 QelRemote::buildNumber() const
{
    return MainBundle::buildNumber(bundleInfo());
}

QString QelRemote::shortVersion() const
{
    const QVariantMap info = bundleInfo();
    if (const auto version = text(info.value(QStringLiteral("CFBundleShortVersionString"))))
        return *version;
    // Falls back to the build number, so the alerts still show a version.
    return QString::number(buildNumber());
}

QString QelRemote::displayName() const
{
    const QVariantMap info = bundleInfo();
    if (const auto name = text(info.value(QStringLiteral("CFBundleDisplayName"))))
        return *name;
    if (const auto name = text(info.value(QStringLiteral("CFBundleName"))))
        return *name;
    return QStringLiteral("Cette application");
}

qint64 QelRemote::latestBuild() const
{
    const QVariant value = status_.value(QStringLiteral("latest_build"));
    // The type decides, not the content: a latest_build sent as the text "43" falls through to 0.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double) {
        // A whole number written with a fraction or exponent still counts.
        const double number = value.toDouble();
        // 4.3e1 counts as 43, while 43.5 gives 0. The upper bound is exclusive because 2^63 is an
        // exact double but one above the largest qint64, and converting it would be undefined; the
        // lower bound, -2^63, fits.
        if (std::isfinite(number) && std::trunc(number) == number && number >= -9223372036854775808.0
            && number < 9223372036854775808.0)
            return qint64(number);
    }
    // With 0, a running build of 0 or more is not below the latest, so nothing is offered.
    return 0;
}

} // namespace orvel
