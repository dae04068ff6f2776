// SPDX-License-Identifier: MIT
#include "PortalKeystrokeSender.h"

#include "PortalRegistry.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>

#include <utility>
#include <vector>

namespace orvel {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString sessionInterface = QStringLiteral("org.freedesktop.portal.Session");

constexpr std::uint32_t keyboardDevice = 1;
constexpr int callMs = 5000;
// Nothing to ask the user at these steps.
constexpr int quietStepMs = 20000;
// A desktop may ask the user at the start, who takes the time to read.
constexpr int startStepMs = 120000;
// A key is handed on at once; a longer wait means the portal is stuck.
constexpr int keyMs = 2000;

// evdev codes (linux/input-event-codes.h)
constexpr int keyLeftCtrl = 29;
constexpr int keyLeftShift = 42;
constexpr int keyV = 47;
constexpr int keyInsert = 110;

QString newToken()
{
    static std::uint64_t counter = 0;
    return QStringLiteral("orvel%1_%2").arg(++counter).arg(QRandomGenerator::global()->generate());
}

// The session handle comes as a string in some portal versions, as an object
// path in others.
QString pathOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

// One portal Request: its Response signal, or a timeout, answered once.
class PortalRequest final : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(std::uint32_t, const QVariantMap &)>;
    PortalRequest(QDBusConnection bus, int timeoutMs, Answer answer, QObject *parent)
        : QObject(parent), bus_(std::move(bus)), answer_(std::move(answer))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, [this] {
            // The portal drops a dialog nobody will answer any more.
            for (const QString &path : std::as_const(paths_))
                bus_.send(QDBusMessage::createMethodCall(portalService, path, requestInterface, QStringLiteral("Close")));
            fail();
        });
        timer_.start(timeoutMs);
    }
    ~PortalRequest() override
    {
        for (const QString &path : std::as_const(paths_))
            bus_.disconnect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                            SLOT(response(uint, QVariantMap)));
    }
    // Before the call, on the path the portal will use; again on the one it
    // returns if that differs (portals older than the handle token).
    void listen(const QString &path)
    {
        if (paths_.contains(path))
            return;
        paths_ << path;
        bus_.connect(portalService, path, requestInterface, QStringLiteral("Response"), this,
                     SLOT(response(uint, QVariantMap)));
    }
    void fail() { response(2, {}); }

public slots:
    void response(uint code, const QVariantMap &results)
    {
        if (answered_)
            return;
        answered_ = true;
        timer_.stop();
        deleteLater();
        answer_(code, results);
    }

private:
    QDBusConnection bus_;
    Answer answer_;
    QStringList paths_;
    QTimer timer_;
    bool answered_ = false;
};

namespace {

QDBusConnection connectionFor(const QString &appId)
{
    if (appId.isEmpty())
        return QDBusConnection::sessionBus();
    // A connection of its own: Qt's shared one may have called the portal
    // already (the version probes), which fixes its application id.
    static int count = 0;
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("orvel-portal-keys-%1").arg(++count));
}

} // namespace

PortalKeystrokeSender::PortalKeystrokeSender(std::function<QStringList()> focusedProgramNames, QString appId)
    : focusedProgramNames_(std::move(focusedProgramNames)), bus_(connectionFor(appId)), appId_(std::move(appId))
{
    watcher_ = new QDBusServiceWatcher(portalService, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) {
                // The session went with the portal that made it; a new one is
                // opened as soon as a portal is back. An attempt begun while
                // there was none is already talking to the new one.
                if (!oldOwner.isEmpty())
                    abandon();
                if (!newOwner.isEmpty())
                    open();
            });
    open();
}

PortalKeystrokeSender::~PortalKeystrokeSender()
{
    // Quitting never waits on the portal.
    closeSession(session_);
}

bool PortalKeystrokeSender::mayControlComputer()
{
    if (!started_ && !opening_)
        open();
    return started_;
}

QStringList PortalKeystrokeSender::focusedProgramNames()
{
    return focusedProgramNames_ ? focusedProgramNames_() : QStringList();
}

bool PortalKeystrokeSender::sendPaste(PasteKey key)
{
    if (!started_)
        return false;
    std::vector<int> held; // pressed in order, released in reverse
    int typed = keyV;
    switch (key) {
    case PasteKey::controlV:
        held = {keyLeftCtrl};
        break;
    case PasteKey::controlShiftV:
        held = {keyLeftCtrl, keyLeftShift};
        break;
    case PasteKey::shiftInsert:
        held = {keyLeftShift};
        typed = keyInsert;
        break;
    }
    std::vector<std::pair<int, std::uint32_t>> strokes; // code, pressed
    for (int code : held)
        strokes.emplace_back(code, 1);
    strokes.emplace_back(typed, 1);
    strokes.emplace_back(typed, 0);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        strokes.emplace_back(*it, 0);

    // One at a time, each answered before the next goes: sent all at once,
    // KDE's portal at times let V reach the program before Ctrl was down
    // (measured: "v" typed in about one paste of three).
    for (const auto &[code, state] : strokes) {
        QDBusMessage m = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop,
                                                        QStringLiteral("NotifyKeyboardKeycode"));
        m << QVariant::fromValue(QDBusObjectPath(session_)) << QVariantMap() << code << state;
        QDBusPendingCall call = bus_.asyncCall(m, keyMs);
        call.waitForFinished();
        if (call.isError())
            return false;
    }
    return true;
}

void PortalKeystrokeSender::open()
{
    if (opening_ || started_)
        return;
    opening_ = true;
    // Named before the session, so the desktop's dialog and its grants name
    // Orvel; the portal refuses a second naming of a connection, which
    // changes nothing.
    if (!appId_.isEmpty())
        registerWithPortal(bus_, appId_, callMs);
    const std::uint64_t attempt = ++attempt_;
    const auto current = [this, attempt] { return attempt == attempt_; };
    request(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), newToken()}}, quietStepMs,
            [this, current](std::uint32_t code, const QVariantMap &results) {
                const QString handle = pathOf(results.value(QStringLiteral("session_handle")));
                if (!current()) {
                    closeSession(handle); // made for an attempt given up meanwhile
                    return;
                }
                session_ = handle;
                if (code != 0 || session_.isEmpty())
                    return failed();
                bus_.connect(portalService, session_, sessionInterface, QStringLiteral("Closed"), this,
                             SLOT(sessionClosed()));
                const QVariantList session{QVariant::fromValue(QDBusObjectPath(session_))};
                request(QStringLiteral("SelectDevices"), session, {{QStringLiteral("types"), keyboardDevice}},
                        quietStepMs, [this, current, session](std::uint32_t code, const QVariantMap &) {
                            if (!current())
                                return;
                            if (code != 0)
                                return failed();
                            request(QStringLiteral("Start"), session + QVariantList{QString()}, {}, startStepMs,
                                    [this, current](std::uint32_t code, const QVariantMap &results) {
                                        if (!current())
                                            return;
                                        const std::uint32_t devices =
                                            results.value(QStringLiteral("devices")).toUInt();
                                        if (code != 0 || !(devices & keyboardDevice))
                                            return failed();
                                        opening_ = false;
                                        started_ = true;
                                    });
                        });
            });
}

void PortalKeystrokeSender::failed()
{
    // Refused, cancelled or unanswered: asked again at the next paste.
    closeSession(session_);
    abandon();
}

void PortalKeystrokeSender::closeSession(const QString &session)
{
    // Sent, not awaited.
    if (!session.isEmpty())
        bus_.send(QDBusMessage::createMethodCall(portalService, session, sessionInterface, QStringLiteral("Close")));
}

void PortalKeystrokeSender::abandon()
{
    if (!session_.isEmpty())
        bus_.disconnect(portalService, session_, sessionInterface, QStringLiteral("Closed"), this,
                        SLOT(sessionClosed()));
    session_.clear();
    started_ = false;
    opening_ = false;
    ++attempt_;
}

void PortalKeystrokeSender::sessionClosed()
{
    // Ended by the desktop or the user; not reopened behind their back.
    abandon();
}

void PortalKeystrokeSender::request(const QString &method, QVariantList arguments, QVariantMap options,
                                    int timeoutMs, Answer answer)
{
    const QString token = newToken();
    options.insert(QStringLiteral("handle_token"), token);
    QPointer<PortalRequest> pending = new PortalRequest(bus_, timeoutMs, std::move(answer), this);
    // Listening first: the answer may come before the call returns.
    pending->listen(requestPath(token));
    QDBusMessage m = QDBusMessage::createMethodCall(portalService, portalPath, remoteDesktop, method);
    m.setArguments(arguments << options);
    auto *call = new QDBusPendingCallWatcher(bus_.asyncCall(m, callMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [pending, call] {
        call->deleteLater();
        if (!pending)
            return;
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return pending->fail();
        pending->listen(reply.arguments().constFirst().value<QDBusObjectPath>().path());
    });
}

QString PortalKeystrokeSender::requestPath(const QString &token) const
{
    QString sender = bus_.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

} // namespace orvel

#include "PortalKeystrokeSender.moc"
