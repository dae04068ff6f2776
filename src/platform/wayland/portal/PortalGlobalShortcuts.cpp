// SPDX-License-Identifier: MIT
#include "PortalGlobalShortcuts.h"

#include "PortalProbe.h"
#include "PortalRegistry.h"
#include "core/Logging.h"
#include "platform/wayland/shared/Unavailable.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

// One entry of the portal's a(sa{sv}) shortcut lists.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcuts = QList<PortalShortcut>;

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace orvel {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
// Plasma 5.27 names the shortcut component after the session's token: a
// fixed one keeps Orvel's shortcuts in one place from run to run.
const QString sessionToken = QStringLiteral("orvel");
// GNOME 48 asks the user before binding keys it has not bound for Orvel
// before, who takes the time to read.
constexpr int userAnswerMs = 120000;
// A portal that went away is called again after this, which starts it anew.
constexpr int rebindDelayMs = 250;

// Waits for one Request's Response signal.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    bool answered = false;
    uint code = 2;
    QVariantMap results;

signals:
    void done();

public slots:
    void response(uint responseCode, const QVariantMap &responseResults)
    {
        answered = true;
        code = responseCode;
        results = responseResults;
        emit done();
    }
};

PortalShortcuts shortcutList(const QVariant &value)
{
    PortalShortcuts list;
    if (value.canConvert<QDBusArgument>())
        value.value<QDBusArgument>() >> list;
    return list;
}

QString pathText(const QVariant &value)
{
    if (value.canConvert<QDBusObjectPath>() && value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(QString appId, int timeoutMs)
    : appId_(std::move(appId)),
      timeoutMs_(timeoutMs),
      // A connection of our own: the portal ties an application id to the
      // first calls of a connection, and other services may call it first.
      bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                         QStringLiteral("orvel-global-shortcuts-%1").arg(quintptr(this))))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcuts>();
    // The Activated slot's types must be known before connecting, or the
    // first registrar of the process is silently left without presses.
    qRegisterMetaType<QDBusObjectPath>();
    if (!bus_.isConnected())
        return;
    bus_.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
                 SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    watcher_ = std::make_unique<QDBusServiceWatcher>(portalService, bus_, QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                     &PortalGlobalShortcuts::portalOwnerChanged);
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    watcher_.reset();
    closeSession();
    const QString name = bus_.name();
    bus_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
}

void PortalGlobalShortcuts::setPressHandler(std::function<void(std::uint32_t)> handler)
{
    pressHandler_ = std::move(handler);
}

bool PortalGlobalShortcuts::registerHotkey(std::uint32_t id, std::uint32_t keyCode, std::uint32_t modifiers)
{
    return registerHotkeys({{id, keyCode, modifiers}}).front();
}

std::vector<bool> PortalGlobalShortcuts::registerHotkeys(const std::vector<Request> &requests)
{
    std::vector<bool> registered(requests.size(), false);
    bool dropped = false;
    std::vector<std::size_t> asked;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request &request = requests[i];
        dropped = registrations_.erase(request.id) > 0 || dropped;
        const std::optional<PortalTrigger> trigger = portalTrigger(request.keyCode, request.modifiers);
        // The portal binds a combination once: a second id for it is refused,
        // as the desktop would leave one of the two silent.
        const bool taken = trigger && std::any_of(registrations_.begin(), registrations_.end(), [&](const auto &entry) {
                               return entry.second.id == trigger->id;
                           });
        if (!trigger || taken)
            continue;
        registrations_[request.id] = *trigger;
        asked.push_back(i);
    }
    if (asked.empty()) {
        if (dropped) {
            rebindPending_ = true;
            rebindLater();
        }
        return registered;
    }
    const std::optional<Bound> bound = bindAll();
    bool refused = false;
    for (const std::size_t i : asked) {
        const PortalTrigger &trigger = registrations_.at(requests[i].id);
        if (bound) {
            const auto it = bound->find(trigger.id);
            // Unbound (taken by another program) or bound to another key (the
            // user changed it in the desktop's settings): not what was asked.
            registered[i] = it != bound->end() && describesTrigger(it->second, trigger);
            qCDebug(lcHotkeys).noquote() << "portal shortcut" << trigger.id << "asked as" << trigger.text << "->"
                                         << (it == bound->end() ? QStringLiteral("not bound")
                                                                : QStringLiteral("bound to \"%1\"").arg(it->second))
                                         << (registered[i] ? "(registered)" : "(refused)");
        } else {
            qCDebug(lcHotkeys) << "portal shortcut" << trigger.id << "refused: the portal bound nothing";
        }
        if (!registered[i]) {
            registrations_.erase(requests[i].id);
            refused = true;
        }
    }
    // Left out of the session, so their keys cannot fire for a failed slot.
    if (bound && refused)
        rebind();
    return registered;
}

void PortalGlobalShortcuts::unregisterHotkey(std::uint32_t id)
{
    if (registrations_.erase(id) == 0)
        return;
    // Bound again once the caller is done: GNOME keeps only the keys of the
    // last bind, so a bind of what is left between dropping both shortcuts
    // and registering them again (a settings change, quitting) would make it
    // ask the user for the other one next time. Its presses are dropped
    // meanwhile.
    rebindPending_ = true;
    rebindLater();
}

void PortalGlobalShortcuts::rebindLater()
{
    QTimer::singleShot(0, this, [this] {
        if (!rebindPending_)
            return;
        // Not from inside a wait for the portal.
        if (waiting_ > 0)
            rebindLater();
        else
            rebind();
    });
}

void PortalGlobalShortcuts::rebind()
{
    rebindPending_ = false;
    // With nothing to bind, no session: its keys go quiet with it.
    if (registrations_.empty())
        closeSession();
    else
        bindAll();
}

bool PortalGlobalShortcuts::connectPortal()
{
    if (!bus_.isConnected())
        return false;
    // Before anything else on this connection, again after a portal restart.
    registerWithPortal(bus_, appId_, timeoutMs_);
    const std::optional<QVariant> version =
        call(portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {shortcutsInterface, QStringLiteral("version")});
    version_ = version ? version->value<QDBusVariant>().variant().toUInt() : 0;
    return version_ > 0;
}

std::optional<DesktopKeys> PortalGlobalShortcuts::desktopKeys()
{
    if (!silent_)
        return std::nullopt;
    return DesktopKeys{{}, {}, portalServiceName()};
}

std::optional<PortalGlobalShortcuts::Bound> PortalGlobalShortcuts::bindAll()
{
    rebindPending_ = false;
    silent_ = false;
    closeSession();
    if (version_ == 0 && !connectPortal()) {
        silent_ = true;
        return std::nullopt;
    }
    closeStaleSession();
    PortalShortcuts shortcuts;
    for (const auto &[id, trigger] : registrations_)
        shortcuts.append({trigger.id,
                          {{QStringLiteral("description"), QStringLiteral("Orvel ") + trigger.display},
                           {QStringLiteral("preferred_trigger"), trigger.text}}});
    const QVariant list = QVariant::fromValue(shortcuts);
    const std::optional<QVariantMap> created =
        request(shortcutsInterface, QStringLiteral("CreateSession"), {},
                {{QStringLiteral("session_handle_token"), sessionToken}, {QStringLiteral("shortcuts"), list}});
    if (!created)
        return std::nullopt;
    session_ = pathText(created->value(QStringLiteral("session_handle")));
    if (session_.isEmpty())
        return std::nullopt;
    const Bound result = boundIn(*created);
    // Plasma 5.27 binds what CreateSession carries, and its BindShortcuts
    // binds nothing but opens the system settings; later backends ignore
    // the options and bind through BindShortcuts. Both say version 1.
    const bool boundOnCreate = std::all_of(registrations_.begin(), registrations_.end(),
                                           [&](const auto &entry) { return result.count(entry.second.id) > 0; });
    if (boundOnCreate)
        return result;
    const std::optional<QVariantMap> bound =
        request(shortcutsInterface, QStringLiteral("BindShortcuts"),
                {QVariant::fromValue(QDBusObjectPath(session_)), list, QString()}, {}, userAnswerMs);
    // Some backends answer a bind that asked the user with no list, and
    // GNOME 48 answers a bind with a failure even where it grabbed the keys
    // (after the user's "Add", or with nothing to ask): what the session
    // lists is what is bound.
    if (bound && bound->contains(QStringLiteral("shortcuts")))
        return boundIn(*bound);
    const std::optional<QVariantMap> listed = request(shortcutsInterface, QStringLiteral("ListShortcuts"),
                                                      {QVariant::fromValue(QDBusObjectPath(session_))}, {});
    if (!listed)
        return std::nullopt;
    return boundIn(*listed);
}

PortalGlobalShortcuts::Bound PortalGlobalShortcuts::boundIn(const QVariantMap &results)
{
    Bound bound;
    for (const PortalShortcut &shortcut : shortcutList(results.value(QStringLiteral("shortcuts"))))
        bound[shortcut.id] = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    return bound;
}

void PortalGlobalShortcuts::closeSession()
{
    if (session_.isEmpty())
        return;
    const QString session = std::exchange(session_, QString());
    call(session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close"), {});
}

void PortalGlobalShortcuts::closeStaleSession()
{
    if (staleSession_.isEmpty())
        return;
    const QString session = std::exchange(staleSession_, QString());
    // The desktop's backend outlives the portal and keeps the old session,
    // its keys and its path, which the same token needs again (measured on
    // Plasma 5.27): close it there. The backend's bus name depends on the desktop.
    QDBusConnectionInterface *names = bus_.interface();
    if (!names)
        return;
    for (const QString &name : names->registeredServiceNames().value()) {
        if (!name.startsWith(QStringLiteral("org.freedesktop.impl.portal.desktop.")))
            continue;
        QDBusMessage message = QDBusMessage::createMethodCall(name, session,
                                                              QStringLiteral("org.freedesktop.impl.portal.Session"),
                                                              QStringLiteral("Close"));
        bus_.call(message, QDBus::Block, timeoutMs_);
    }
}

std::optional<QVariant> PortalGlobalShortcuts::call(const QString &path, const QString &interface,
                                                    const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(portalService, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus_.call(message, QDBus::Block, timeoutMs_);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply.arguments().value(0);
}

std::optional<QVariantMap> PortalGlobalShortcuts::request(const QString &interface, const QString &method,
                                                          QVariantList arguments, QVariantMap options, int answerMs)
{
    // The Request object's path is known before the call, so its Response
    // cannot slip past between the reply and the subscription.
    const QString token = QStringLiteral("orvel%1").arg(++nextToken_);
    const QString sender = bus_.baseService().mid(1).replace(u'.', u'_');
    QString path = portalPath + QStringLiteral("/request/") + sender + u'/' + token;
    options.insert(QStringLiteral("handle_token"), token);
    arguments.append(options);

    ResponseWaiter waiter;
    const auto subscribe = [&](const QString &requestPath, bool on) {
        const QString signal = QStringLiteral("Response");
        const char *slot = SLOT(response(uint, QVariantMap));
        return on ? bus_.connect(portalService, requestPath, requestInterface, signal, &waiter, slot)
                  : bus_.disconnect(portalService, requestPath, requestInterface, signal, &waiter, slot);
    };
    if (!subscribe(path, true))
        return std::nullopt;
    ++waiting_;
    const std::optional<QVariant> handle = call(portalPath, interface, method, arguments);
    if (handle && pathText(*handle) != path && !pathText(*handle).isEmpty()) {
        // A portal older than predictable paths.
        subscribe(path, false);
        path = pathText(*handle);
        subscribe(path, true);
    }
    // Cut short when the application quits meanwhile (its loops all end).
    bool interrupted = false;
    if (handle && !waiter.answered) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&waiter, &ResponseWaiter::done, &loop, &QEventLoop::quit);
        timer.start(answerMs > 0 ? answerMs : timeoutMs_);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        interrupted = !waiter.answered && timer.isActive();
    }
    subscribe(path, false);
    if (handle && !waiter.answered)
        // Whatever the portal is waiting for (a dialog), we no longer are.
        call(path, requestInterface, QStringLiteral("Close"), {});
    --waiting_;
    // Only the portal's own time: a user who takes long over a dialog is no
    // silent service, nor is a wait that Orvel's quitting cut short.
    if (!waiter.answered && answerMs == 0 && !interrupted)
        silent_ = true;
    if (interrupted)
        qCDebug(lcHotkeys) << "portal" << method << "no longer waited for: Orvel quits";
    else if (!waiter.answered)
        qCDebug(lcHotkeys) << "portal" << method << (handle ? "gave no answer in time" : "call failed");
    else
        qCDebug(lcHotkeys) << "portal" << method << "answered" << waiter.code;
    if (!pendingPresses_.empty())
        QTimer::singleShot(0, this, [this] { deliverPending(); });
    if (!waiter.answered || waiter.code != 0)
        return std::nullopt;
    return waiter.results;
}

void PortalGlobalShortcuts::activated(const QDBusObjectPath &session, const QString &shortcutId, qulonglong,
                                      const QVariantMap &)
{
    if (session_.isEmpty() || session.path() != session_)
        return;
    for (const auto &[id, trigger] : registrations_) {
        if (trigger.id == shortcutId) {
            pendingPresses_.push_back(id);
            break;
        }
    }
    deliverPending();
}

void PortalGlobalShortcuts::deliverPending()
{
    // A press during a wait is held back: its handler may register again.
    while (waiting_ == 0 && !pendingPresses_.empty()) {
        const std::uint32_t id = pendingPresses_.front();
        pendingPresses_.erase(pendingPresses_.begin());
        // Dropped while it waited: swallowed.
        if (registrations_.count(id) == 0 || !pressHandler_)
            continue;
        const std::function<void(std::uint32_t)> handler = pressHandler_;
        handler(id);
    }
}

void PortalGlobalShortcuts::portalOwnerChanged(const QString &, const QString &oldOwner, const QString &)
{
    // A portal starting (our own calls start it) changes nothing; one that
    // went away took the session and the application id with it.
    if (oldOwner.isEmpty())
        return;
    staleSession_ = std::exchange(session_, QString());
    version_ = 0;
    if (registrations_.empty())
        return;
    QTimer::singleShot(rebindDelayMs, this, [this] {
        if (waiting_ == 0 && session_.isEmpty() && !registrations_.empty())
            bindAll();
    });
}

std::unique_ptr<HotkeyRegistrar> makePortalHotkeys(unsigned portalVersion, const QString &silentService)
{
    if (portalVersion == 0)
        return std::make_unique<NoHotkeys>(DesktopKeys{{}, {}, silentService});
    return std::make_unique<PortalGlobalShortcuts>(orvelAppId());
}

} // namespace orvel

#include "PortalGlobalShortcuts.moc"
